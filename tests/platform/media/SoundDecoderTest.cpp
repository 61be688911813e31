/*
 * Encodes two sine tones to Nellymoser and decodes their packets in turn, with one SoundDecoder to
 * a stream, all on the test's thread. A bare FFmpeg decoder then works through each stream by
 * itself, and both results must match sample for sample, so state that leaked from one stream into
 * the other would show.
 */
#include "platform/media/codec/SoundDecoder.h"

#include "platform/media/codec/SoundEncoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace parlobox::media {
namespace {

// The sample counter runs on from frame to frame, so the sine has no jump at a frame's edge. A
// call that gives an empty body is not counted, and encoding goes on until there are `count`
// bodies.
std::vector<QByteArray> nellymoserTone(double hertz, size_t count) {
    SoundFormat format;
    format.rate = 22;
    SoundEncoder encoder(format);
    std::vector<qint16> frame(encoder.frameSize());
    std::vector<QByteArray> bodies;
    for (size_t sample = 0; bodies.size() < count;) {
        for (qint16& value : frame)
            value = static_cast<qint16>(9000 * std::sin(2 * std::numbers::pi * hertz * double(sample++) / 22050));
        if (QByteArray body = encoder.encode(frame); !body.isEmpty())
            bodies.push_back(body);
    }
    return bodies;
}

/// FFmpeg's decoder on its own, with a frame of its own for every packet.
Samples decodedAlone(const std::vector<QByteArray>& bodies) {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_NELLYMOSER);
    AvPtr<AVCodecContext> context(avcodec_alloc_context3(codec));
    context->sample_rate = 22050;
    av_channel_layout_default(&context->ch_layout, 1);
    EXPECT_EQ(avcodec_open2(context.get(), codec, nullptr), 0);
    Samples out;
    for (const QByteArray& body : bodies) {
        const AvPtr<AVPacket> packet(av_packet_alloc());
        // The first byte of a body stays out of the packet: a body of n bytes gives FFmpeg n - 1.
        EXPECT_EQ(av_new_packet(packet.get(), static_cast<int>(body.size() - 1)), 0);
        std::copy(body.begin() + 1, body.end(), reinterpret_cast<char*>(packet->data));
        EXPECT_EQ(avcodec_send_packet(context.get(), packet.get()), 0);
        // A negative result ends the loop, also the ordinary one that says the decoder wants its
        // next packet.
        for (;;) {
            const AvPtr<AVFrame> frame(av_frame_alloc());
            if (avcodec_receive_frame(context.get(), frame.get()) < 0)
                break;
            const auto* samples = reinterpret_cast<const float*>(frame->extended_data[0]);
            out.insert(out.end(), samples, samples + frame->nb_samples);
        }
    }
    return out;
}

TEST(SoundDecoder, StreamsDecodedInTurnOnOneThreadGiveWhatEachDecoderGivesAlone) {
    // The streams of a wall share the thread's frame, one packet of each after the other.
    const std::vector<std::vector<QByteArray>> streams{nellymoserTone(440, 30), nellymoserTone(1250, 30)};
    std::vector<SoundDecoder> decoders(streams.size());
    std::vector<Samples> decoded(streams.size());
    for (size_t packet = 0; packet < streams[0].size(); ++packet) {
        for (size_t stream = 0; stream < streams.size(); ++stream)
            decoders[stream].decodeTag(streams[stream][packet], {}, decoded[stream]);
    }

    for (size_t stream = 0; stream < streams.size(); ++stream) {
        SCOPED_TRACE(stream);
        EXPECT_EQ(decoders[stream].rate(), 22050);
        const Samples alone = decodedAlone(streams[stream]);
        // Each packet has to give 4 * 256 = 1024 samples, so 30 packets give 30720.
        ASSERT_EQ(decoded[stream].size(), 30u * 4 * 256);
        EXPECT_EQ(decoded[stream], alone);
    }
}

} // namespace
} // namespace parlobox::media
