/*
 * Runs queued jobs one at a time on a single thread, first come first served, and posts what each
 * returns to the mailbox under its receiver's ticket. One mutex guards the queue and both flags,
 * and one condition variable wakes the worker as well as whoever waits for it to be idle.
 */
#include "platform/rtmfp/KeyWorker.h"

namespace parlobox::rtmfp {

KeyWorker::~KeyWorker() {
    std::unique_lock lock(m_mutex);
    // Set under the lock, so that the worker cannot miss it between testing its condition and
    // falling asleep.
    m_stopping = true;
    m_jobs.clear();
    lock.unlock();
    m_changed.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool KeyWorker::isFull() const {
    const std::lock_guard lock(m_mutex);
    return m_jobs.size() >= MAX_QUEUED;
}

void KeyWorker::waitUntilIdle() {
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough, since the job last taken from it may still be running.
    m_changed.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

bool KeyWorker::enqueue(const Mailbox::Ticket& receiver, std::function<std::function<void()>()> work) {
    std::unique_lock lock(m_mutex);
    if (m_jobs.size() >= MAX_QUEUED)
        return false;
    m_jobs.push_back({receiver, std::move(work)});
    // Started with the first work, since most endpoints never answer a keying.
    if (!m_thread.joinable())
        m_thread = std::thread([this] { serve(); });
    lock.unlock();
    m_changed.notify_all();
    return true;
}

void KeyWorker::serve() {
    std::unique_lock lock(m_mutex);
    while (true) {
        m_changed.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_stopping)
            return;
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        m_busy = true;
        lock.unlock();
        // Work for a receiver that is gone is not worth its exponentiations.
        if (!job.receiver.expired())
            m_mailbox.post(job.receiver, job.work());
        // Frees what the job captured while the lock is open and before the worker counts as idle.
        job = {};
        lock.lock();
        m_busy = false;
        m_changed.notify_all();
    }
}

} // namespace parlobox::rtmfp
