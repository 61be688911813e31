/*
 * Keeps samples in one buffer under a mutex, where a read takes what is there and never waits for
 * more.
 */
#include "platform/media/sound/SoundPipe.h"

#include <algorithm>

namespace parlobox::media {

void SoundPipe::write(SampleSpan samples) {
    const std::lock_guard lock(m_mutex);
    append(m_samples, samples);
    // With room for 4410 samples, 4000 held and 882 written, the oldest 472 go.
    if (m_samples.size() > m_capacity)
        dropFront(m_samples, m_samples.size() - m_capacity);
}

Samples SoundPipe::read(size_t atMost) {
    const std::lock_guard lock(m_mutex);
    return takeFront(m_samples, std::min(atMost, m_samples.size()));
}

} // namespace parlobox::media
