#pragma once

#include "platform/system/Clock.h"

#include <QPointer>

#include <map>

namespace parlobox {

/// A clock that stands still until it is told to move.
class ManualClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 3, 2), QTime(9, 0)).addMSecs(m_elapsed.count()); }
    Milliseconds elapsed() const override { return m_elapsed; }
    void after(Milliseconds delay, QObject* owner, std::function<void()> action) override;

    /// Runs every timer that falls due, in order. `afterEach` is called when all timers of one instant have run.
    void advance(Milliseconds span, const std::function<void()>& afterEach = {});

private:
    struct Pending {
        QPointer<QObject> owner;
        std::function<void()> action;
    };

    Milliseconds m_elapsed{0};
    std::multimap<Milliseconds, Pending> m_pending;
};

} // namespace parlobox
