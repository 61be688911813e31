#pragma once

#include "platform/system/Clock.h"

namespace parlobox {

/// The one timer behind all periodic room work. A task that needs a longer interval counts ticks.
class Ticker : public QObject {
    Q_OBJECT

public:
    static constexpr Milliseconds publicTaskDelay = 500ms;

    explicit Ticker(Clock& clock) : m_timer(clock) {}

    void restart() {
        m_timer.stop();
        m_timer.start(publicTaskDelay, [this] { emit executeTask(); });
    }

signals:
    void executeTask();

private:
    Timer m_timer;
};

} // namespace parlobox
