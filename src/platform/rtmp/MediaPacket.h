#pragma once

#include <QByteArray>

namespace parlobox {

/// One audio or video frame as an FLV tag holds it: the body starts with the byte that names the codec.
struct MediaPacket {
    enum class Type : quint8 { Audio = 8, Video = 9 };

    Type type = Type::Video;
    /// Milliseconds since the stream began.
    quint32 timestamp = 0;
    QByteArray body;

    bool isVideo() const { return type == Type::Video; }
    /// The configuration of an H.264 or AAC stream, without which no later frame can be decoded.
    bool isCodecHeader() const {
        return body.size() >= 2 && body[1] == 0 && (isVideo() ? (body[0] & 0x0F) == 7 : highNibble() == 10);
    }
    bool isKeyFrame() const { return isVideo() && !body.isEmpty() && highNibble() == 1 && !isCodecHeader(); }

    bool operator==(const MediaPacket&) const = default;

private:
    int highNibble() const { return static_cast<quint8>(body[0]) >> 4; }
};

} // namespace parlobox
