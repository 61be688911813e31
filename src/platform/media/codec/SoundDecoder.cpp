#include "platform/media/codec/SoundDecoder.h"

#include "platform/media/codec/FlvTags.h"

#include <algorithm>
#include <cmath>

namespace parlobox::media {

namespace {

/// Seconds of any codec; a larger packet is no live sound, and decoding it would hold up the mixer.
constexpr qsizetype MAX_TAG_BYTES = 64 * 1024;

SoundDecoder::Source sourceOf(quint8 tag, const QByteArray& header) {
    const int rate = flv::SOUND_RATES[tag >> 2 & 3];
    const int channels = 1 + (tag & 1);
    switch (tag >> 4) {
    case flv::NELLYMOSER:
        return {AV_CODEC_ID_NELLYMOSER, rate};
    case flv::NELLYMOSER_8K:
        return {AV_CODEC_ID_NELLYMOSER, 8000};
    case flv::NELLYMOSER_16K:
        return {AV_CODEC_ID_NELLYMOSER, 16000};
    case flv::SPEEX:
        return {AV_CODEC_ID_SPEEX, 16000};
    case flv::PCMA:
        return {AV_CODEC_ID_PCM_ALAW, 8000, channels};
    case flv::PCMU:
        return {AV_CODEC_ID_PCM_MULAW, 8000, channels};
    case flv::MP3:
    case flv::MP3_8K:
        return {AV_CODEC_ID_MP3};
    case flv::AAC:
        return {AV_CODEC_ID_AAC, rate, channels, header.mid(2)};
    default:
        return {};
    }
}

/// Damaged data can decode to anything, and one such sample, or one that is no number, would spoil the whole mix. In
/// eights, which the compiler turns into vector instructions.
void silenceWild(std::span<float> samples) {
    constexpr float LIMIT = 2;
    constexpr size_t LANES = 8;
    const auto tame = [](float sample) { return std::abs(sample) <= LIMIT ? sample : 0.0F; };
    size_t i = 0;
    for (; i + LANES <= samples.size(); i += LANES) {
        for (size_t lane = 0; lane < LANES; ++lane)
            samples[i + lane] = tame(samples[i + lane]);
    }
    for (; i < samples.size(); ++i)
        samples[i] = tame(samples[i]);
}

const AVCodec* findDecoder(AVCodecID codec) {
    // FFmpeg's own Speex decoder must be told how many frames a packet holds, which a tag does not say.
    const AVCodec* preferred = codec == AV_CODEC_ID_SPEEX ? avcodec_find_decoder_by_name("libspeex") : nullptr;
    return preferred ? preferred : avcodec_find_decoder(codec);
}

} // namespace

void SoundDecoder::decodeTag(const QByteArray& body, const QByteArray& header, Samples& out) {
    if (body.size() < 2 || body.size() > MAX_TAG_BYTES)
        return;
    const Source source = sourceOf(static_cast<quint8>(body[0]), header);
    decode(source, QByteArrayView(body).sliced(source.codec == AV_CODEC_ID_AAC ? 2 : 1), out);
}

void SoundDecoder::decode(const Source& source, QByteArrayView data, Samples& out) {
    if (source != m_source)
        open(source);
    if (!m_context)
        return;
    const size_t before = out.size();
    decodePacket(*m_context, data, [&](const AvPtr<AVFrame>& frame) { take(*frame, out); });

    silenceWild(std::span(out).subspan(before));
}

void SoundDecoder::take(const AVFrame& frame, Samples& out) {
    const int rate = frame.sample_rate;
    if (rate < Resampler::MIN_RATE || rate > Resampler::MAX_RATE)
        return;
    const size_t before = out.size();
    const bool isMonoFloat =
        frame.ch_layout.nb_channels == 1 && (frame.format == AV_SAMPLE_FMT_FLT || frame.format == AV_SAMPLE_FMT_FLTP);
    // Nellymoser comes so, and needs no converter.
    if (isMonoFloat) {
        const auto* samples = reinterpret_cast<const float*>(frame.extended_data[0]);
        out.insert(out.end(), samples, samples + std::max(0, frame.nb_samples));
    } else {
        m_converter.convert(frame, out);
    }
    if (out.size() > before)
        m_rate = rate;
}

void SoundDecoder::open(const Source& source) {
    m_source = source;
    m_context = openCodec(findDecoder(source.codec), [&](AVCodecContext& context) {
        context.sample_rate = source.rate;
        av_channel_layout_default(&context.ch_layout, source.channels);
        setExtraData(context, source.setup);
    });
}

} // namespace parlobox::media
