#include "platform/media/threads/WorkerPool.h"

#include <utility>

namespace parlobox::media {

WorkerPool::~WorkerPool() {
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    lock.unlock();
    m_changed.notify_all();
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
    lock.unlock();
    m_changed.notify_one();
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
        if (m_agenda.empty()) {
            m_changed.wait(lock);
        } else if (const Instant due = m_agenda.begin()->first; due > now()) {
            m_changed.wait_until(lock, due);
        } else if (auto task = m_agenda.extract(m_agenda.begin()).mapped().lock();
                   task && !task->m_running && task->m_due == due) {
            task->m_due.reset();
            task->m_running = true;
            // This may have been the only thread that was watching the time.
            if (!m_agenda.empty())
                m_changed.notify_one();
            return task;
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
}

} // namespace parlobox::media
