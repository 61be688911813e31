#include "platform/media/threads/WorkerPool.h"

#include <utility>

namespace parlobox::media {

WorkerPool::~WorkerPool() {
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    lock.unlock();
    m_clock.notify_all();
    m_idle.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void WorkerPool::schedule(Task& task, Instant due) {
    // Two take a wall of 45 streams with room to spare. More only hand the same work about between cores: on that
    // wall, four cost a twentieth more of the client's CPU, in waking each other and in what each core must fetch.
    constexpr unsigned THREADS = 2;

    std::unique_lock lock(m_mutex);
    while (m_threads.size() < THREADS) {
        m_threads.emplace_back([this] {
            while (const auto next = awaitTask())
                finish(*next, next->run());
        });
    }
    plan(task, due);
    remind();
}

void WorkerPool::plan(Task& task, Instant due) {
    if (task.m_due && *task.m_due <= due)
        return;
    task.m_due = due;
    if (!task.m_running)
        m_agenda.emplace(due, task.weak_from_this());
}

std::shared_ptr<Task> WorkerPool::awaitTask() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        const std::optional<Instant> due = m_agenda.empty() ? std::nullopt : std::optional(m_agenda.begin()->first);
        if (due && *due <= now()) {
            // Any thread takes what is due, whoever keeps the time.
            auto task = m_agenda.extract(m_agenda.begin()).mapped().lock();
            if (!task || task->m_running || task->m_due != due)
                continue;
            task->m_due.reset();
            task->m_running = true;
            // This thread may have been the one that kept the time.
            remind();
            return task;
        }
        if (!due || m_timeKept) {
            m_idle.wait(lock);
        } else {
            m_timeKept = due;
            m_clock.wait_until(lock, *due);
            m_timeKept.reset();
        }
    }
    return nullptr;
}

void WorkerPool::finish(Task& task, std::optional<Instant> next) {
    const std::lock_guard lock(m_mutex);
    if (next)
        plan(task, *next);
    task.m_running = false;
    if (task.m_due)
        m_agenda.emplace(*task.m_due, task.weak_from_this());
    remind();
}

void WorkerPool::remind() {
    if (m_agenda.empty())
        return;
    if (!m_timeKept)
        m_idle.notify_one();
    else if (m_agenda.begin()->first < *m_timeKept)
        m_clock.notify_one();
}

} // namespace parlobox::media
