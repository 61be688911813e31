#pragma once

#include "platform/media/MediaSettings.h"
#include "platform/media/codec/Av.h"

#include <span>

namespace parlobox::media {

/// Turns frames of 16-bit mono sound into the bodies of audio tags.
class SoundEncoder {
public:
    explicit SoundEncoder(const SoundFormat& format);

    int rate() const { return m_layout.rate; }
    size_t frameSize() const { return m_layout.frameSize; }
    size_t packetSize() const { return frameSize() * m_layout.framesPerPacket; }

    /// Takes frameSize() samples. Empty until a packet is full.
    QByteArray encode(std::span<const qint16> samples);

private:
    struct Layout {
        AVCodecID codec;
        char tag;
        int rate;
        int frameSize;
        int framesPerPacket;
    };
    static Layout layoutOf(const SoundFormat& format);
    static Layout nellymoserLayout(int kilohertz);

    Layout m_layout;
    AvPtr<AVCodecContext> m_context;
    QByteArray m_packet;
    qint64 m_frames = 0;
};

} // namespace parlobox::media
