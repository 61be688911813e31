#pragma once

#include "platform/media/sound/Samples.h"

#include <cstdint>
#include <mutex>

namespace parlobox::media {

/// Carries sound from one thread to another. If the reader falls behind, the oldest is lost.
class SoundPipe {
public:
    explicit SoundPipe(Milliseconds capacity) : m_capacity(samplesIn(capacity)) {}

    void write(SampleSpan samples);
    Samples read(size_t atMost = SIZE_MAX);

private:
    const size_t m_capacity;
    std::mutex m_mutex;
    Samples m_samples;
};

} // namespace parlobox::media
