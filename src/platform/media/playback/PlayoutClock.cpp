#include "platform/media/playback/PlayoutClock.h"

#include <algorithm>

namespace parlobox::media {

namespace {
/// Every correction can be heard, so small ones are not made.
constexpr Milliseconds TOLERANCE = 50ms;
} // namespace

void PlayoutClock::setBufferTime(Milliseconds time) {
    if (m_origin)
        *m_origin += std::max(time, MARGIN) - std::max(m_buffer, MARGIN);
    m_buffer = time;
}

void PlayoutClock::noteArrival(Milliseconds timestamp, Instant arrived) {
    const Instant zero = arrived - timestamp;
    if (!m_origin || *m_origin > zero + m_buffer + MAX_EXCESS) {
        m_origin = zero + std::max(m_buffer, MARGIN);
        m_review.reset();
    } else if (*m_origin < zero + MARGIN / 2) {
        m_origin = zero + MARGIN;
    }

    if (!m_review)
        m_review = Review{arrived, zero, zero};
    m_review->earliest = std::min(m_review->earliest, zero);
    m_review->latest = std::max(m_review->latest, zero);
    if (arrived - m_review->started >= REVIEW_PERIOD)
        concludeReview();
}

void PlayoutClock::concludeReview() {
    // The latest packet is not trusted further than the next arrival would let it stand.
    const Instant buffered = m_review->earliest + m_buffer;
    const Instant wanted = std::clamp(m_review->latest + MARGIN, buffered, buffered + MAX_EXCESS);
    const bool isTooLate = *m_origin > wanted + TOLERANCE;
    const bool isBufferHalfGone = *m_origin < buffered - m_buffer / 2 - TOLERANCE;
    if (isTooLate || isBufferHalfGone)
        m_origin = wanted;
    m_review.reset();
}

} // namespace parlobox::media
