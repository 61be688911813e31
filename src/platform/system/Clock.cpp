#include "platform/system/Clock.h"

#include <QTimer>

#include <algorithm>
#include <limits>

namespace parlobox {

void SystemClock::after(Milliseconds delay, QObject* owner, std::function<void()> action) {
    auto* timer = new QTimer(owner);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
        // The action may destroy the owner, which must not take this running slot with it.
        timer->setParent(nullptr);
        timer->deleteLater();
        action();
    });
    timer->start(std::clamp(delay, 0ms, Milliseconds(std::numeric_limits<int>::max())));
}

void Timer::start(Milliseconds interval, const std::function<void()>& action) {
    if (isRunning())
        return;
    interval = std::max(interval, 1ms);
    m_pending = std::make_unique<QObject>();
    repeat(m_clock.elapsed() + interval, interval, action);
}

void Timer::startOnce(Milliseconds delay, std::function<void()> action) {
    m_pending = std::make_unique<QObject>();
    m_clock.after(delay, m_pending.get(), [this, action = std::move(action)] {
        stop();
        action();
    });
}

void Timer::repeat(Milliseconds due, Milliseconds interval, const std::function<void()>& action) {
    m_clock.after(due - m_clock.elapsed(), m_pending.get(), [=, this] {
        // Ticks keep their pace, but those missed during a stall are not made up for.
        const auto now = m_clock.elapsed();
        repeat(due + interval > now ? due + interval : now + interval, interval, action);
        action();
    });
}

} // namespace parlobox
