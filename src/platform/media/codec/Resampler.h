#pragma once

#include "platform/media/sound/Samples.h"

struct AVFrame;
struct SwrContext;

namespace parlobox::media {

/// Brings a stream of sound, whose format may change on the way, to mono at one rate.
class Resampler {
public:
    /// Beyond these a forged rate would make a few bytes into hours of sound, or need a huge filter.
    static constexpr int MIN_RATE = 4000;
    static constexpr int MAX_RATE = 384000;
    /// Keeps the rate of the sound, to bring only its format to mono.
    static constexpr int OWN_RATE = 0;

    explicit Resampler(int rate = MIX_RATE) : m_rate(rate) {}
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;
    ~Resampler();

    /// All append to `out`.
    void convert(const AVFrame& frame, Samples& out);
    void convert(SampleSpan samples, Samples& out, int rate = MIX_RATE);
    /// What the filter still holds, as at the end of the sound.
    void drain(Samples& out);

private:
    struct Format {
        int rate = 0;
        int channels = 0;
        int sampleFormat = 0;

        bool operator==(const Format&) const = default;
    };

    void convert(Format format, const uint8_t** planes, int count, Samples& out);
    void receive(const uint8_t** planes, int count, Samples& out);
    void open(Format format);

    int m_rate;
    Format m_format;
    SwrContext* m_context = nullptr;
};

/// `samples` at `from` brought to `to`, to the last.
Samples resampled(SampleSpan samples, int from, int to);

} // namespace parlobox::media
