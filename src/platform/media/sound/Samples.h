#pragma once

#include "platform/system/Clock.h"

#include <array>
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

/// Adds `in`, times `volume`, to the start of `out`, which is at least as long. A mixer does this for every stream and
/// sample: in eights, which the compiler turns into a few vector instructions.
inline void addScaled(std::span<float> out, SampleSpan in, float volume) {
    constexpr size_t LANES = 8;
    size_t i = 0;
    for (; i + LANES <= in.size(); i += LANES) {
        std::array<float, LANES> scaled;
        for (size_t lane = 0; lane < LANES; ++lane)
            scaled[lane] = in[i + lane] * volume;
        for (size_t lane = 0; lane < LANES; ++lane)
            out[i + lane] += scaled[lane];
    }
    for (; i < in.size(); ++i)
        out[i] += in[i] * volume;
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
