/*
 * Turns decoded frames or bare mono samples into mono float samples appended to the caller's
 * buffer, through one swresample context. Both public conversions describe their input as a format
 * and meet in the private one, which opens a context when that format changes and then passes the
 * samples on. Draining comes last, once all input is in.
 */
#include "platform/media/codec/Resampler.h"

extern "C" {
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>

namespace parlobox::media {

Resampler::~Resampler() {
    swr_free(&m_context);
}

void Resampler::convert(const AVFrame& frame, Samples& out) {
    convert({frame.sample_rate, frame.ch_layout.nb_channels, frame.format},
            const_cast<const uint8_t**>(frame.extended_data), frame.nb_samples, out);
}

void Resampler::convert(SampleSpan samples, Samples& out, int rate) {
    const auto* plane = reinterpret_cast<const uint8_t*>(samples.data());
    convert({rate, 1, AV_SAMPLE_FMT_FLTP}, &plane, static_cast<int>(samples.size()), out);
}

void Resampler::drain(Samples& out) {
    if (m_context)
        receive(nullptr, 0, out);
}

void Resampler::convert(Format format, const uint8_t** planes, int count, Samples& out) {
    // The first sound opens the context too, unless its format equals the all-zero default.
    if (format != m_format)
        open(format);
    if (m_context && count > 0)
        receive(planes, count, out);
}

void Resampler::receive(const uint8_t** planes, int count, Samples& out) {
    // Room is made for the most that may come out, then cut to what did; an error counts as zero,
    // leaving `out` as it was.
    const size_t before = out.size();
    const int room = std::max(0, swr_get_out_samples(m_context, count));
    out.resize(before + room);
    auto* plane = reinterpret_cast<uint8_t*>(out.data() + before);
    out.resize(before + std::max(0, swr_convert(m_context, &plane, room, planes, count)));
}

void Resampler::open(Format format) {
    // Kept even if opening fails, so a refused format is not tried again on every call; its sound
    // yields nothing.
    m_format = format;
    swr_free(&m_context);
    if (format.rate < MIN_RATE || format.rate > MAX_RATE)
        return;
    AVChannelLayout from, mono;
    av_channel_layout_default(&from, format.channels);
    av_channel_layout_default(&mono, 1);
    const int rate = m_rate == OWN_RATE ? format.rate : m_rate;
    if (swr_alloc_set_opts2(&m_context, &mono, AV_SAMPLE_FMT_FLTP, rate, &from,
                            static_cast<AVSampleFormat>(format.sampleFormat), format.rate, AV_LOG_TRACE, nullptr) < 0)
        return;
    // Or stereo would come out louder than mono.
    av_opt_set_double(m_context, "rematrix_maxval", 1, 0);
    if (swr_init(m_context) < 0)
        swr_free(&m_context);
}

Samples resampled(SampleSpan samples, int from, int to) {
    // The filter gives out nothing for a few samples alone, even when drained: silence after them lets it through.
    constexpr Milliseconds FILTER_TAIL = 5ms;
    Samples out;
    Resampler resampler(to);
    resampler.convert(samples, out, from);
    resampler.convert(Samples(samplesIn(FILTER_TAIL, from)), out, from);
    resampler.drain(out);
    // Cuts off what the added silence gave: 441 samples from 44100 to 48000 leave exactly 480.
    out.resize(static_cast<size_t>(std::llround(double(samples.size()) * to / from)));
    return out;
}

} // namespace parlobox::media
