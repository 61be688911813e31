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
///
/// One thread does nearly all of it: the one that finished a task last keeps the time for the next, and the other
/// stands by, taking a task only once it is overdue by STAND_IN_DELAY, as when the first is held up by a long one. On a
/// wall of 45 streams, where each picture went to whichever thread had kept the time meanwhile, so that the work moved
/// between two cores from one picture to the next and found neither's cache at hand, the client took a twentieth more
/// of the CPU.
class WorkerPool {
public:
    /// How long a task may wait for the thread that keeps the time before the other takes it.
    static constexpr Milliseconds STAND_IN_DELAY = 20ms;

    ~WorkerPool();

    /// Runs `task` at `due`, or earlier if it is already planned for then. The pool does not keep a task alive, so
    /// letting go of it cancels it without waiting.
    void schedule(Task& task, Instant due = now());

private:
    void plan(Task& task, Instant due);
    /// What each thread does, until the pool goes.
    void work();
    /// The next task for this thread to run, or null once the pool stops. `hasWorked`: the thread has just finished a
    /// task, and its core has the work at hand.
    std::shared_ptr<Task> awaitTask(std::unique_lock<std::mutex>& lock, bool hasWorked);
    /// The first task if it is due at `time`, marked as running.
    std::shared_ptr<Task> takeDue(Instant time);
    void finish(Task& task, std::optional<Instant> next);
    /// After the agenda changed: wakes the thread that keeps the time, or the one that stands by, if the first task is
    /// now due before it would wake; or an idle one to stand by if none does.
    void remind();

    std::mutex m_mutex;
    /// One thread waits for the first task's time, one stands by, and the rest wait until there is work for them. Had
    /// they all watched the clock, all would wake for each task, and a wall's hundreds of pictures a second would
    /// wake them in vain.
    std::condition_variable m_clock;
    std::condition_variable m_standBy;
    std::condition_variable m_idle;
    /// The times that the thread keeping the time, and the one standing by, wait for, if one does. The time keeper
    /// waits for the end of time while there is nothing to do.
    std::optional<Instant> m_timeKept;
    std::optional<Instant> m_standingBy;
    /// Threads running a task, or letting go of the one they ran.
    int m_busy = 0;
    std::multimap<Instant, std::weak_ptr<Task>> m_agenda;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
};

} // namespace parlobox::media
