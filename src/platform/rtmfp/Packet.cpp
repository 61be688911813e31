/*
 * Turns a packet into the bytes that get encrypted and back: a byte of flags and mode, up to two
 * 16-bit timestamps, then the chunks, each with type, size and payload. Both directions must keep
 * to that order, and parse() also accepts padding after the last chunk.
 */
#include "platform/rtmfp/Packet.h"

#include "platform/rtmfp/Wire.h"

namespace parlobox::rtmfp {

namespace {

constexpr quint8 TIME_CRITICAL = 0x80;
constexpr quint8 TIME_CRITICAL_REVERSE = 0x40;
constexpr quint8 HAS_TIMESTAMP = 0x08;
constexpr quint8 HAS_ECHO = 0x04;
constexpr quint8 MODE_MASK = 0x03;

} // namespace

// A payload of 100 bytes leaves 1180 - 103 = 1077. The result is negative if the chunks already
// exceed the space.
qsizetype Packet::room() const {
    qsizetype room = CHUNK_SPACE;
    for (const Chunk& chunk : chunks)
        room -= chunk.size();
    return room;
}

QByteArray Packet::encode() const {
    Writer out;
    out.u8((timeCritical ? TIME_CRITICAL : 0) | (timeCriticalReverse ? TIME_CRITICAL_REVERSE : 0) |
           (timestamp ? HAS_TIMESTAMP : 0) | (timestampEcho ? HAS_ECHO : 0) | static_cast<quint8>(mode));
    if (timestamp)
        out.u16(*timestamp);
    if (timestampEcho)
        out.u16(*timestampEcho);
    for (const Chunk& chunk : chunks)
        out.u8(static_cast<quint8>(chunk.type)).u16(static_cast<quint16>(chunk.payload.size())).bytes(chunk.payload);
    return out.data();
}

std::optional<Packet> Packet::parse(const QByteArray& bytes) {
    Reader in(bytes);
    const quint8 flags = in.u8();
    // 0 is the one value of these two bits that Mode does not name.
    if ((flags & MODE_MASK) == 0)
        return std::nullopt;
    Packet packet{.mode = static_cast<Mode>(flags & MODE_MASK),
                  .timeCritical = (flags & TIME_CRITICAL) != 0,
                  .timeCriticalReverse = (flags & TIME_CRITICAL_REVERSE) != 0};
    if (flags & HAS_TIMESTAMP)
        packet.timestamp = in.u16();
    if (flags & HAS_ECHO)
        packet.timestampEcho = in.u16();
    // One or two bytes left over cannot hold a header and are ignored. Longer padding of 0xff
    // reads as a size of 65535.
    while (in.remaining() >= Chunk::HEADER_SIZE) {
        const auto type = static_cast<ChunkType>(in.u8());
        const quint16 size = in.u16();
        // Padding reads as a chunk that is too long for the packet.
        if (size > in.remaining())
            break;
        packet.chunks.push_back({type, in.bytes(size)});
    }
    return in.result(std::move(packet));
}

} // namespace parlobox::rtmfp
