/*
 * Counts timer ticks without a sign of life and, as they add up, asks for a ping, then a call,
 * then gives the server up.
 */
#include "platform/net/Watchdog.h"

namespace parlobox {

namespace {

// Total silence brings the ping at the third tick, the call at the fifth and the end at the
// eighth, 35 to 40 seconds after the last message.
constexpr Milliseconds TICK = 5s;
constexpr int PING_AFTER = 3;
constexpr int CALL_AFTER = 5;
constexpr int EXPIRE_AFTER = 8;

} // namespace

void Watchdog::start() {
    m_timer.startOnce(TICK, [this] { tick(); });
}

void Watchdog::tick() {
    if (++m_silentTicks == EXPIRE_AFTER)
        return emit expired();
    // Restarted before the signals, so that a handler's stop() is not undone.
    start();
    if (m_silentTicks == PING_AFTER)
        emit pingDue();
    else if (m_silentTicks == CALL_AFTER)
        emit callDue();
}

} // namespace parlobox
