#pragma once

#include "platform/system/Mailbox.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace parlobox::rtmfp {

/// Agrees on keys on a thread of its own, so that an exponentiation never holds up the thread that serves a room or
/// paints a window, and hands each result back to the thread that made it.
class KeyWorker {
public:
    /// Beyond this many waiting, more work is refused: a caller whose keying is dropped sends it again.
    static constexpr std::size_t MAX_QUEUED = 64;

    KeyWorker() = default;
    /// Drops what waits and finishes what runs; no result is handed back after this.
    ~KeyWorker();
    KeyWorker(const KeyWorker&) = delete;
    KeyWorker& operator=(const KeyWorker&) = delete;

    bool isFull() const;
    /// Runs `work` on the worker, then `done` with its result on this thread, unless `receiver` has let go of its
    /// ticket by then. `work` must own everything that it touches. False, and nothing runs, if the queue is full.
    template <typename Result>
    bool run(const Mailbox::Ticket& receiver, std::function<Result()> work, std::function<void(Result)> done) {
        return enqueue(receiver, [work = std::move(work), done = std::move(done)]() -> std::function<void()> {
            return [done, result = work()] { done(result); };
        });
    }
    /// Waits until everything taken has run and its result is on its way: for a network in simulated time.
    void waitUntilIdle();

private:
    struct Job {
        std::weak_ptr<const void> receiver;
        std::function<std::function<void()>()> work;
    };

    bool enqueue(const Mailbox::Ticket& receiver, std::function<std::function<void()>()> work);
    void serve();

    Mailbox m_mailbox;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Job> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace parlobox::rtmfp
