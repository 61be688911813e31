#pragma once

#include "platform/system/Clock.h"

namespace parlobox {

/// Tells a quiet server from a dead one: silence is met with probes, and only silence after them is fatal.
class Watchdog : public QObject {
    Q_OBJECT

public:
    explicit Watchdog(Clock& clock) : m_timer(clock) {}

    void start();
    void stop() { m_timer.stop(); }
    void heard() { m_silentTicks = 0; }

signals:
    void pingDue();
    /// Not every server answers pings.
    void callDue();
    void expired();

private:
    void tick();

    Timer m_timer;
    /// Ticks, not time: after a suspend, the server still gets its chance to answer.
    int m_silentTicks = 0;
};

} // namespace parlobox
