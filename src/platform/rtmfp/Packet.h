#pragma once

#include "platform/system/Clock.h"

#include <QByteArray>

#include <optional>
#include <vector>

namespace parlobox::rtmfp {

enum class ChunkType : quint8 {
    Ping = 0x01,
    Close = 0x0c,
    ForwardedHello = 0x0f,
    UserData = 0x10,
    NextUserData = 0x11,
    BufferProbe = 0x18,
    InitiatorHello = 0x30,
    InitiatorKeying = 0x38,
    PingReply = 0x41,
    CloseAck = 0x4c,
    BitmapAck = 0x50,
    RangeAck = 0x51,
    FlowException = 0x5e,
    ResponderHello = 0x70,
    Redirect = 0x71,
    ResponderKeying = 0x78,
    CookieChange = 0x79,
    PacketFragment = 0x7f,
};

struct Chunk {
    static constexpr qsizetype HEADER_SIZE = 3;

    ChunkType type{};
    QByteArray payload;

    qsizetype size() const { return HEADER_SIZE + payload.size(); }
    bool operator==(const Chunk&) const = default;
};

/// Who sent a packet: either end of a session, or somebody who has no session yet.
enum class Mode : quint8 { Initiator = 1, Responder = 2, Startup = 3 };

/// A packet as it is before encryption.
struct Packet {
    /// With all headers and an HMAC this stays within the 1,280 bytes that every IPv6 path carries.
    static constexpr qsizetype CHUNK_SPACE = 1180;

    Mode mode = Mode::Startup;
    /// The packet carries live media.
    bool timeCritical = false;
    /// Its sender is receiving live media from somebody else, and asks us to leave room for it.
    bool timeCriticalReverse = false;
    std::optional<quint16> timestamp;
    std::optional<quint16> timestampEcho;
    std::vector<Chunk> chunks;

    /// How many more bytes of chunks fit.
    qsizetype room() const;
    bool operator==(const Packet&) const = default;

    QByteArray encode() const;
    static std::optional<Packet> parse(const QByteArray& bytes);
};

constexpr Milliseconds TIMESTAMP_TICK = 4ms;

inline quint16 timestampAt(Milliseconds time) {
    return static_cast<quint16>(time / TIMESTAMP_TICK);
}

} // namespace parlobox::rtmfp
