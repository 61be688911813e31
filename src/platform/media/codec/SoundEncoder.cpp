/*
 * Encodes 16-bit mono sound frame by frame and gathers the result into tag bodies. The format
 * fixes a layout at construction, and the codec is opened from it; each encode() call then takes
 * one frame and adds its bytes to a packet kept between calls. Frames must come in order, since
 * their running count gives both the timestamps and the packet boundaries.
 */
#include "platform/media/codec/SoundEncoder.h"

#include "platform/media/codec/FlvTags.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <algorithm>
#include <utility>

namespace parlobox::media {

SoundEncoder::SoundEncoder(const SoundFormat& format) : m_layout(layoutOf(format)) {
    m_context = openCodec(avcodec_find_encoder(m_layout.codec), [&](AVCodecContext& context) {
        context.sample_rate = m_layout.rate;
        context.sample_fmt = context.codec->sample_fmts[0];
        av_channel_layout_default(&context.ch_layout, 1);
        // FFmpeg counts Nellymoser at 5.5 kHz as unofficial.
        context.strict_std_compliance = FF_COMPLIANCE_UNOFFICIAL;
        if (format.codec == SoundCodec::Speex) {
            // With a bit rate of 0, the quality decides how many bits a frame gets.
            context.bit_rate = 0;
            av_opt_set_int(context.priv_data, "cbr_quality", format.encodeQuality, 0);
            av_opt_set_int(context.priv_data, "frames_per_packet", format.framesPerPacket, 0);
        }
    });
}

SoundEncoder::Layout SoundEncoder::layoutOf(const SoundFormat& format) {
    switch (format.codec) {
    case SoundCodec::Speex:
        return {AV_CODEC_ID_SPEEX, flv::soundTag(flv::SPEEX, 1), 16000, 320, format.framesPerPacket};
    case SoundCodec::Pcma:
        return {AV_CODEC_ID_PCM_ALAW, flv::soundTag(flv::PCMA), 8000, 160, 1};
    case SoundCodec::Pcmu:
        return {AV_CODEC_ID_PCM_MULAW, flv::soundTag(flv::PCMU), 8000, 160, 1};
    default:
        return nellymoserLayout(format.rate);
    }
}

SoundEncoder::Layout SoundEncoder::nellymoserLayout(int kilohertz) {
    constexpr auto CODEC = AV_CODEC_ID_NELLYMOSER;
    static constexpr Layout LAYOUTS[] = {
        {CODEC, flv::soundTag(flv::NELLYMOSER, 0), 5512, 256, 1},
        {CODEC, flv::soundTag(flv::NELLYMOSER_8K), 8000, 256, 1},
        {CODEC, flv::soundTag(flv::NELLYMOSER, 1), 11025, 256, 2},
        {CODEC, flv::soundTag(flv::NELLYMOSER_16K), 16000, 256, 2},
        {CODEC, flv::soundTag(flv::NELLYMOSER, 2), 22050, 256, 4},
        {CODEC, flv::soundTag(flv::NELLYMOSER, 3), 44100, 256, 4},
    };
    // Rates are compared in whole kilohertz, so 11 finds 11025 exactly, and a tie goes to the
    // earlier row: 19 is 3 away from both 16 and 22 and gets 16000.
    return std::ranges::min(LAYOUTS, {},
                            [=](const Layout& layout) { return std::abs(layout.rate / 1000 - kilohertz); });
}

QByteArray SoundEncoder::encode(std::span<const qint16> samples) {
    if (!m_context)
        return {};
    const AvPtr<AVFrame> frame(av_frame_alloc());
    frame->format = m_context->sample_fmt;
    frame->nb_samples = m_layout.frameSize;
    frame->pts = m_frames++ * m_layout.frameSize;
    av_channel_layout_default(&frame->ch_layout, 1);
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return {};
    // Both branches go by the length of `samples`, which must therefore be frameSize().
    if (frame->format == AV_SAMPLE_FMT_FLT)
        std::ranges::transform(samples, reinterpret_cast<float*>(frame->data[0]), [](float x) { return x / 32768; });
    else
        std::ranges::copy(samples, reinterpret_cast<qint16*>(frame->data[0]));

    encodeFrame(*m_context, *frame,
                [this](const AVPacket& packet) { m_packet.append(QByteArrayView(packet.data, packet.size)); });
    // With two frames to a packet, the first call returns nothing and the second the tag byte and
    // all bytes gathered. If the codec has given none by then, the next chance comes two frames
    // later.
    const bool isFull = m_frames % m_layout.framesPerPacket == 0 && !m_packet.isEmpty();
    return isFull ? std::exchange(m_packet, {}).prepend(m_layout.tag) : QByteArray();
}

} // namespace parlobox::media
