#pragma once

#include "platform/media/sound/Samples.h"

struct AVFrame;
struct SwrContext;

namespace parlobox::media {

/// Brings a stream of sound, whose format may change on the way, to mono at one rate.
class Resampler {
public:
    explicit Resampler(int rate = MIX_RATE) : m_rate(rate) {}
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;
    ~Resampler();

    /// Both append to `out`.
    void convert(const AVFrame& frame, Samples& out);
    void convert(SampleSpan samplesAtMixRate, Samples& out);

private:
    struct Format {
        int rate = 0;
        int channels = 0;
        int sampleFormat = 0;

        bool operator==(const Format&) const = default;
    };

    void convert(Format format, const uint8_t** planes, int count, Samples& out);
    void open(Format format);

    int m_rate;
    Format m_format;
    SwrContext* m_context = nullptr;
};

} // namespace parlobox::media
