#include "platform/rtmfp/Congestion.h"

#include <algorithm>

namespace parlobox::rtmfp {

namespace {

/// Growth is spread over the round trip in this many steps.
constexpr qsizetype STEPS = 16;
constexpr qsizetype BULK_STEP = 48;
constexpr qsizetype GENTLE_STEP = 24;
/// Large windows take more steps, so that they grow in proportion.
constexpr qsizetype MAX_BYTES_PER_STEP = 4800;

} // namespace

void Congestion::update(const Feedback& feedback, Traffic traffic) {
    if (feedback.lost) {
        const qsizetype kept = traffic == Traffic::Live ? feedback.inFlightBefore * 7 / 8 : feedback.inFlightBefore / 2;
        m_window = m_slowStartUntil = std::max(kept, INITIAL_WINDOW);
        m_credit = 0;
    } else if (!feedback.overtaken && feedback.inFlightBefore >= m_window) {
        // Only a window that was filled has shown that the path carries it.
        m_window = std::max(m_window + std::min(growth(feedback.acknowledged, traffic), SEGMENT), INITIAL_WINDOW);
    }
}

void Congestion::restart(bool afterLoss) {
    m_slowStartUntil = std::max(m_slowStartUntil, m_window * 3 / 4);
    m_window = afterLoss ? SEGMENT : INITIAL_WINDOW;
    m_credit = 0;
}

qsizetype Congestion::growth(qsizetype acknowledged, Traffic traffic) {
    if (m_window < m_slowStartUntil && traffic != Traffic::Yielding)
        return traffic == Traffic::Live ? (acknowledged + 3) / 4 : acknowledged;
    const qsizetype bytesPerStep = std::min(m_window / STEPS, MAX_BYTES_PER_STEP);
    m_credit += acknowledged;
    const qsizetype steps = m_credit / bytesPerStep;
    m_credit %= bytesPerStep;
    return steps * (traffic == Traffic::Bulk ? BULK_STEP : GENTLE_STEP);
}

} // namespace parlobox::rtmfp
