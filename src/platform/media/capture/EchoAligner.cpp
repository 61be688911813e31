#include "platform/media/capture/EchoAligner.h"

#include <algorithm>
#include <utility>

namespace parlobox::media {

namespace {
constexpr size_t REVIEW_PERIOD = samplesIn(1s);
/// Less than the devices' own delay, so that an echo never seems to come before its cause.
constexpr size_t MAX_LASTING_SURPLUS = samplesIn(40ms);
/// More than this means that the microphone has been away.
constexpr size_t MAX_SURPLUS = samplesIn(1s);
} // namespace

EchoAligner::Pair EchoAligner::align(SampleSpan heard, SampleSpan played) {
    if (!m_hasStarted || m_played.size() > MAX_SURPLUS) {
        // Nobody knows how old the first sound of a device is; from then on both run in step.
        m_hasStarted = !heard.empty();
        m_played.clear();
        return {};
    }
    append(m_heard, heard);
    append(m_played, played);

    const size_t count = std::min(m_heard.size(), m_played.size());
    Pair pair{takeFront(m_heard, count), takeFront(m_played, count)};
    dropLastingSurplus(count);
    return pair;
}

void EchoAligner::dropLastingSurplus(size_t paired) {
    Samples& surplus = m_heard.empty() ? m_played : m_heard;
    m_leastSurplus = std::min(m_leastSurplus, surplus.size());
    m_sinceReview += paired;
    if (m_sinceReview < REVIEW_PERIOD)
        return;
    m_sinceReview = 0;
    if (const size_t lasting = std::exchange(m_leastSurplus, SIZE_MAX); lasting > MAX_LASTING_SURPLUS)
        dropFront(surplus, lasting);
}

} // namespace parlobox::media
