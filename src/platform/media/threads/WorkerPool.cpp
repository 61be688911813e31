#include "platform/media/threads/WorkerPool.h"

#include <utility>

namespace parlobox::media {

WorkerPool::~WorkerPool() {
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    lock.unlock();
    m_clock.notify_all();
    m_standBy.notify_all();
    m_idle.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void WorkerPool::schedule(Task& task, Instant due) {
    // Two, so that a long task holds up no other for long. More only hand the same work about between cores: on a wall
    // of 45 streams, four cost a twentieth more of the client's CPU, in waking each other and in what each core must
    // fetch.
    constexpr unsigned THREADS = 2;

    std::unique_lock lock(m_mutex);
    while (m_threads.size() < THREADS) {
        m_threads.emplace_back([this] { work(); });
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

std::shared_ptr<Task> WorkerPool::takeDue(Instant time) {
    while (!m_agenda.empty() && m_agenda.begin()->first <= time) {
        const Instant due = m_agenda.begin()->first;
        auto task = m_agenda.extract(m_agenda.begin()).mapped().lock();
        if (!task || task->m_running || task->m_due != due)
            continue;
        task->m_due.reset();
        task->m_running = true;
        ++m_busy;
        return task;
    }
    return nullptr;
}

void WorkerPool::work() {
    std::unique_lock lock(m_mutex);
    bool hasWorked = false;
    while (std::shared_ptr<Task> task = awaitTask(lock, hasWorked)) {
        lock.unlock();
        const std::optional<Instant> next = task->run();
        lock.lock();
        finish(*task, next);
        // Its owner may have let it go meanwhile, and what it holds goes without the lock.
        lock.unlock();
        task.reset();
        lock.lock();
        hasWorked = true;
    }
}

std::shared_ptr<Task> WorkerPool::awaitTask(std::unique_lock<std::mutex>& lock, bool hasWorked) {
    // It counted as at work until now, so that no other took its place while it let go of its task.
    if (hasWorked)
        --m_busy;
    // Whether this thread takes a task as soon as it is due: the one that has just worked, or has kept the time, or
    // finds nobody else at work or keeping it. Any other takes only what is overdue.
    bool isFirst = hasWorked;
    while (!m_stopping) {
        isFirst = isFirst || (m_busy == 0 && !m_timeKept);
        if (auto task = takeDue(isFirst ? now() : now() - STAND_IN_DELAY)) {
            // Someone else must now keep the time, or stand by.
            remind();
            return task;
        }
        const std::optional<Instant> due = m_agenda.empty() ? std::nullopt : std::optional(m_agenda.begin()->first);
        if (isFirst && !m_timeKept) {
            // Also while there is nothing to do, so that the next task comes to this thread and its core; on a wall
            // the agenda empties between the pictures that come together.
            m_timeKept = due.value_or(Instant::max());
            if (due)
                m_clock.wait_until(lock, *due);
            else
                m_clock.wait(lock);
            m_timeKept.reset();
        } else if (due && !m_standingBy) {
            isFirst = false;
            m_standingBy = *due + STAND_IN_DELAY;
            m_standBy.wait_until(lock, *m_standingBy);
            m_standingBy.reset();
        } else {
            isFirst = false;
            m_idle.wait(lock);
        }
    }
    return nullptr;
}

void WorkerPool::finish(Task& task, std::optional<Instant> next) {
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
    const Instant first = m_agenda.begin()->first;
    if (m_timeKept) {
        if (first < *m_timeKept)
            m_clock.notify_one();
    } else if (m_standingBy) {
        if (first + STAND_IN_DELAY < *m_standingBy)
            m_standBy.notify_one();
    } else {
        m_idle.notify_one();
    }
}

} // namespace parlobox::media
