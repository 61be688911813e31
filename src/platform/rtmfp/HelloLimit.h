#pragma once

#include "platform/system/Clock.h"

#include <QHash>
#include <QHostAddress>

#include <list>

namespace parlobox::rtmfp {

/// A hello costs nothing to forge, and its answer goes to whatever source it names, so each source host gets only a
/// few answers: a burst that covers the calls a client starts at once, then a trickle. Ports are not told apart, since
/// one host could otherwise be flooded from all of them.
///
/// Only hellos that nobody vouches for are counted here, and the new cookies given for keyings from another address
/// than their own; see `Endpoint::takeHello`.
class HelloLimit {
public:
    /// A client that enters a room calls everybody on its wall at once, and the largest wall has 45 cells.
    static constexpr int BURST = 64;
    static constexpr int PER_SECOND = 8;
    /// Beyond this many hosts, the one heard from least recently is forgotten. A flood from forged hosts then pushes
    /// out only hosts that have gone quiet, which start afresh, and a new host is always answered.
    static constexpr qsizetype MAX_SOURCES = 16384;

    explicit HelloLimit(Clock& clock) : m_clock(clock) {}

    /// Whether a hello from `source` may be answered now. An answer that it allows is counted.
    bool allows(const QHostAddress& source);

private:
    struct Budget {
        QHostAddress host;
        double answers = BURST;
        Milliseconds at{};
    };
    using Budgets = std::list<Budget>;

    Budget& budgetOf(const QHostAddress& source, Milliseconds now);

    Clock& m_clock;
    /// The host heard from least recently comes first.
    Budgets m_byAge;
    QHash<QHostAddress, Budgets::iterator> m_sources;
};

} // namespace parlobox::rtmfp
