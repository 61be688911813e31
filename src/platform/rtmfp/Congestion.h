#pragma once

#include <QtGlobal>

#include <limits>

namespace parlobox::rtmfp {

/// What the acknowledgements in one packet told about the data in flight.
struct Feedback {
    qsizetype inFlightBefore = 0;
    qsizetype acknowledged = 0;
    /// Something sent later arrived first.
    bool overtaken = false;
    bool lost = false;
};

/// Who has a claim on the path at the moment.
enum class Traffic {
    Bulk,
    /// We send live media, which suffers from sudden changes of rate.
    Live,
    /// The far end gets live media from somebody else, and we leave room for it.
    Yielding,
};

/// How many bytes a session may have in flight: slow start, then additive increase and multiplicative decrease.
class Congestion {
public:
    static constexpr qsizetype SEGMENT = 1460;
    static constexpr qsizetype INITIAL_WINDOW = 3 * SEGMENT;

    qsizetype window() const { return m_window; }

    void update(const Feedback& feedback, Traffic traffic);
    /// Nothing was acknowledged for a whole timeout: all in flight was lost, or the session was idle.
    void restart(bool afterLoss);

private:
    qsizetype growth(qsizetype acknowledged, Traffic traffic);

    qsizetype m_window = INITIAL_WINDOW;
    qsizetype m_slowStartUntil = std::numeric_limits<qsizetype>::max();
    qsizetype m_credit = 0;
};

} // namespace parlobox::rtmfp
