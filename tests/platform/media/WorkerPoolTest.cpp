#include "platform/media/threads/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <thread>
#include <vector>

namespace parlobox::media {
namespace {

using namespace std::chrono_literals;

/// Runs `work`, and again when it says.
class Job final : public Task {
public:
    explicit Job(std::function<std::optional<Instant>()> work) : m_work(std::move(work)) {}

    std::optional<Instant> run() override { return m_work(); }

private:
    std::function<std::optional<Instant>()> m_work;
};

/// A job that notes when it first ran.
struct Stopwatch {
    std::promise<Instant> ran;
    std::shared_ptr<Job> job = std::make_shared<Job>([this]() -> std::optional<Instant> {
        if (!std::exchange(m_noted, true))
            ran.set_value(now());
        return std::nullopt;
    });

private:
    bool m_noted = false;
};

// Well within the time that the far task waits, and well beyond what a busy machine may keep a thread waiting.
constexpr auto SOON = 100ms;
constexpr auto LATE_AT_MOST = 2s;
constexpr auto FAR = 20s;

TEST(WorkerPool, ATaskRunsAtItsTimeWhileAThreadWaitsForALaterOne) {
    // Planned from outside, from a task that plans itself again, and beside a task that runs for a long time. What the
    // tasks touch is made before the pool, so that the pool's threads have ended before it goes.
    std::atomic<int> runs = 0;
    std::promise<void> fifth;
    std::promise<void> started;
    Stopwatch far;
    Stopwatch soon;
    Stopwatch beside;
    WorkerPool pool;
    pool.schedule(*far.job, now() + FAR);

    const Instant planned = now() + SOON;
    pool.schedule(*soon.job, planned);
    auto ran = soon.ran.get_future();
    ASSERT_EQ(ran.wait_for(LATE_AT_MOST), std::future_status::ready);
    EXPECT_GE(ran.get(), planned);

    // Each run plans the next a little later, on a thread that finds the other keeping the time for the far task: each
    // run lasts long enough for the other to take the clock meanwhile.
    const auto repeating = std::make_shared<Job>([&]() -> std::optional<Instant> {
        std::this_thread::sleep_for(20ms);
        if (++runs == 5)
            fifth.set_value();
        return runs < 5 ? std::optional(now() + 10ms) : std::nullopt;
    });
    pool.schedule(*repeating);
    EXPECT_EQ(fifth.get_future().wait_for(LATE_AT_MOST), std::future_status::ready);

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    const auto blocking = std::make_shared<Job>([&started, released]() -> std::optional<Instant> {
        started.set_value();
        released.wait();
        return std::nullopt;
    });
    pool.schedule(*blocking);
    started.get_future().wait();
    pool.schedule(*beside.job, now() + SOON);
    const auto besideRan = beside.ran.get_future();
    EXPECT_EQ(besideRan.wait_for(LATE_AT_MOST), std::future_status::ready) << "the other thread takes it";
    release.set_value();

    EXPECT_EQ(far.ran.get_future().wait_for(0s), std::future_status::timeout);
}

/// How often consecutive runs moved from one thread to the other.
int threadChanges(const std::vector<std::thread::id>& threads) {
    int changes = 0;
    for (size_t run = 1; run < threads.size(); ++run)
        changes += threads[run] != threads[run - 1] ? 1 : 0;
    return changes;
}

// Each run lasts long enough for the other thread to wake meanwhile, and the next is planned shortly after. Nothing
// else is at work, so one thread takes them, but where a busy machine holds it up for longer than the other waits;
// handed about, they would change threads at nearly every run.
constexpr size_t RUNS = 40;
constexpr int CHANGES_AT_MOST = RUNS / 8;

TEST(WorkerPool, TheThreadThatHasJustWorkedTakesTheNextTask) {
    // The task plans itself again, while a later one waits, as on a wall.
    std::vector<std::thread::id> threads;
    std::promise<void> last;
    Stopwatch far;
    WorkerPool pool;
    pool.schedule(*far.job, now() + FAR);
    const auto chain = std::make_shared<Job>([&]() -> std::optional<Instant> {
        threads.push_back(std::this_thread::get_id());
        std::this_thread::sleep_for(1ms);
        if (threads.size() == RUNS)
            last.set_value();
        return threads.size() < RUNS ? std::optional(now() + 2ms) : std::nullopt;
    });
    pool.schedule(*chain);
    ASSERT_EQ(last.get_future().wait_for(10 * LATE_AT_MOST), std::future_status::ready);
    EXPECT_LE(threadChanges(threads), CHANGES_AT_MOST) << "runs move between the threads";
}

TEST(WorkerPool, TheThreadThatHasJustWorkedTakesTheNextTaskAfterNothingWasToDo) {
    // Planned from outside, each when the last has run, with nothing else to do between: as pictures that come over
    // the network.
    std::vector<std::thread::id> threads;
    std::atomic<size_t> runs = 0;
    WorkerPool pool;
    const auto picture = std::make_shared<Job>([&]() -> std::optional<Instant> {
        threads.push_back(std::this_thread::get_id());
        std::this_thread::sleep_for(1ms);
        ++runs;
        return std::nullopt;
    });
    const Instant deadline = now() + 10 * LATE_AT_MOST;
    for (size_t run = 0; run < RUNS && now() < deadline; ++run) {
        pool.schedule(*picture);
        while (runs == run && now() < deadline)
            std::this_thread::sleep_for(100us);
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(runs, RUNS);
    EXPECT_LE(threadChanges(threads), CHANGES_AT_MOST) << "runs move between the threads";
}

TEST(WorkerPool, TasksDueTogetherRunOnBothThreadsAtOnce) {
    std::promise<void> bothRunning;
    std::atomic<int> running = 0;
    std::shared_future<void> both = bothRunning.get_future().share();
    WorkerPool pool;
    const auto work = [&running, &bothRunning, both]() -> std::optional<Instant> {
        if (++running == 2)
            bothRunning.set_value();
        // Each waits for the other, which only a second thread can run.
        both.wait_for(LATE_AT_MOST);
        return std::nullopt;
    };
    const auto one = std::make_shared<Job>(work);
    const auto other = std::make_shared<Job>(work);
    const Instant due = now() + SOON;
    pool.schedule(*one, due);
    pool.schedule(*other, due);
    EXPECT_EQ(both.wait_for(LATE_AT_MOST), std::future_status::ready);
}

} // namespace
} // namespace parlobox::media
