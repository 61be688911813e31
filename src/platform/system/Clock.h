#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

namespace parlobox {

using Milliseconds = std::chrono::milliseconds;
using namespace std::chrono_literals;

/// The time of day and the source of all timers. It is injected, so tests can move time by hand.
class Clock {
public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
    /// Time since an arbitrary start; unlike now() it never jumps.
    virtual Milliseconds elapsed() const = 0;
    /// Runs `action` once after `delay`, unless `owner` is destroyed first.
    virtual void after(Milliseconds delay, QObject* owner, std::function<void()> action) = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock() { m_elapsed.start(); }

    QDateTime now() const override { return QDateTime::currentDateTime(); }
    Milliseconds elapsed() const override { return Milliseconds(m_elapsed.elapsed()); }
    void after(Milliseconds delay, QObject* owner, std::function<void()> action) override;

private:
    QElapsedTimer m_elapsed;
};

/// A timer that can be stopped, and that dies with its owner. Its action may stop, restart or destroy it.
class Timer {
public:
    explicit Timer(Clock& clock) : m_clock(clock) {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Runs `action` every `interval`. A timer that is already running keeps its pace and its action.
    void start(Milliseconds interval, const std::function<void()>& action);
    /// Runs `action` once after `delay`, in place of whatever was pending.
    void startOnce(Milliseconds delay, std::function<void()> action);
    void stop() { m_pending.reset(); }
    bool isRunning() const { return m_pending != nullptr; }

private:
    void repeat(Milliseconds due, Milliseconds interval, const std::function<void()>& action);

    Clock& m_clock;
    std::unique_ptr<QObject> m_pending;
};

} // namespace parlobox
