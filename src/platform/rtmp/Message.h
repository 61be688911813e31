/*
 * Defines the unit that transports carry and sorts its types into families, so that callers need
 * not list the AMF0 and AMF3 variants themselves.
 */
#pragma once

#include <QByteArray>

namespace parlobox::rtmp {

// These are the numbers on the wire, and their order matters too: chunkStreamFor takes everything
// up to PeerBandwidth as control, and payloadOf tests the range from DataAmf3 to CommandAmf3. Zero
// must stay unused, because ChunkReader takes it to mean that no header has been seen.
enum class MessageType : quint8 {
    SetChunkSize = 1,
    Abort = 2,
    Acknowledgement = 3,
    UserControl = 4,
    WindowSize = 5,
    PeerBandwidth = 6,
    Audio = 8,
    Video = 9,
    DataAmf3 = 15,
    SharedObjectAmf3 = 16,
    CommandAmf3 = 17,
    Data = 18,
    SharedObject = 19,
    Command = 20,
    Aggregate = 22,
};

constexpr bool isMedia(MessageType type) {
    return type == MessageType::Audio || type == MessageType::Video;
}
constexpr bool isData(MessageType type) {
    return type == MessageType::Data || type == MessageType::DataAmf3;
}
constexpr bool isCommand(MessageType type) {
    return type == MessageType::Command || type == MessageType::CommandAmf3;
}
constexpr bool isSharedObject(MessageType type) {
    return type == MessageType::SharedObject || type == MessageType::SharedObjectAmf3;
}

/// The values are those of `objectEncoding` on the wire.
enum class ObjectEncoding { Amf0 = 0, Amf3 = 3 };

/// The unit that every transport carries. Stream 0 is the connection itself.
struct Message {
    MessageType type = MessageType::Command;
    quint32 streamId = 0;
    quint32 timestamp = 0;
    QByteArray body;

    bool operator==(const Message&) const = default;
};

} // namespace parlobox::rtmp
