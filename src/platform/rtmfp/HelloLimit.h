#pragma once

#include "platform/system/Clock.h"

#include <QHash>
#include <QHostAddress>

#include <optional>

namespace parlobox::rtmfp {

/// A hello costs nothing to forge, and its answer goes to whatever source it names, so each source host gets only a
/// few answers: a burst that covers the calls a client starts at once, then a trickle. Ports are not told apart, since
/// one host could otherwise be flooded from all of them.
class HelloLimit {
public:
    /// A client that enters a room calls everybody on its wall at once, and the largest wall has 45 cells.
    static constexpr int BURST = 64;
    static constexpr int PER_SECOND = 8;
    /// Beyond this many hosts with answers still counted, a new one gets none until some are forgotten.
    static constexpr qsizetype MAX_SOURCES = 16384;

    explicit HelloLimit(Clock& clock) : m_clock(clock) {}

    /// Whether a hello from `source` may be answered now. An answer that it allows is counted.
    bool allows(const QHostAddress& source);

private:
    struct Budget {
        double answers = BURST;
        Milliseconds at{};
    };

    void refill(Budget& budget, Milliseconds now) const;
    void forgetRefilled(Milliseconds now);

    Clock& m_clock;
    QHash<QHostAddress, Budget> m_sources;
    std::optional<Milliseconds> m_lastSweep;
};

} // namespace parlobox::rtmfp
