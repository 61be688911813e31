#pragma once

#include "platform/system/Clock.h"

#include <span>
#include <vector>

namespace parlobox::media {

/// Outside the codecs all sound is mono, from -1 to 1, at this rate.
constexpr int MIX_RATE = 44100;

using Samples = std::vector<float>;
using SampleSpan = std::span<const float>;

constexpr size_t samplesIn(Milliseconds time, int rate = MIX_RATE) {
    return static_cast<size_t>(time.count() * rate / 1000);
}

constexpr std::chrono::microseconds durationOf(size_t samples, int rate = MIX_RATE) {
    return std::chrono::microseconds(samples * 1'000'000 / rate);
}

inline void append(Samples& samples, SampleSpan more) {
    samples.insert(samples.end(), more.begin(), more.end());
}

inline void dropFront(Samples& samples, size_t count) {
    samples.erase(samples.begin(), samples.begin() + static_cast<ptrdiff_t>(count));
}

inline Samples takeFront(Samples& samples, size_t count) {
    Samples front(samples.begin(), samples.begin() + static_cast<ptrdiff_t>(count));
    dropFront(samples, count);
    return front;
}

} // namespace parlobox::media
