#pragma once

#include "platform/media/threads/Instant.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace parlobox::media {

/// Recurring work for a WorkerPool. A task never runs beside itself, so what only run() touches needs no lock.
class Task : public std::enable_shared_from_this<Task> {
public:
    virtual ~Task() = default;

    /// Does one short piece of work, and says when there will be more.
    virtual std::optional<Instant> run() = 0;

private:
    friend class WorkerPool;
    std::optional<Instant> m_due;
    bool m_running = false;
};

/// The few threads that do all the work on pictures, earliest first. They start with the first task.
class WorkerPool {
public:
    ~WorkerPool();

    /// Runs `task` at `due`, or earlier if it is already planned for then. The pool does not keep a task alive, so
    /// letting go of it cancels it without waiting.
    void schedule(Task& task, Instant due = now());

private:
    void plan(Task& task, Instant due);
    std::shared_ptr<Task> awaitTask();
    void finish(Task& task, std::optional<Instant> next);
    /// After the agenda changed: wakes the thread that keeps the time if the first task is now due earlier, or an idle
    /// one to keep it if none does.
    void remind();

    std::mutex m_mutex;
    /// One thread waits for the first task's time; the rest wait until there is work for them. Had they all watched
    /// the clock, all would wake for each task, and a wall's hundreds of pictures a second would wake them in vain.
    std::condition_variable m_clock;
    std::condition_variable m_idle;
    /// The time that the thread keeping it waits for, if one does.
    std::optional<Instant> m_timeKept;
    std::multimap<Instant, std::weak_ptr<Task>> m_agenda;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
};

} // namespace parlobox::media
