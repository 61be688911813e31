/*
 * Checks that starting a running timer changes nothing, and that an action may destroy its own
 * timer.
 */
#include "tests/support/ManualClock.h"
#include "tests/support/Testing.h"

using namespace parlobox;

TEST(Timer, StartingARunningTimerKeepsItsPace) {
    ManualClock clock;
    Timer timer(clock);
    int ticks = 0;
    timer.start(100ms, [&] { ++ticks; });
    clock.advance(90ms);

    // Ticks fall at 100 and 200 ms; a restart at 90 would leave one, at 190.
    timer.start(100ms, [&] { ticks += 100; });
    clock.advance(110ms);

    EXPECT_EQ(ticks, 2);
}

TEST(Timer, ActionMayDestroyItsTimer) {
    SystemClock clock;
    auto timer = std::make_unique<Timer>(clock);
    timer->start(1ms, [&] { timer.reset(); });

    EXPECT_TRUE(waitUntil([&] { return !timer; }));
}
