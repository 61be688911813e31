#pragma once

#include "platform/rtmfp/Packet.h"

#include <bitset>
#include <optional>

namespace parlobox::rtmfp {

/// How the packets of one direction are protected.
struct Protection {
    QByteArray key;
    QByteArray hmacKey;
    /// 0 stands for a checksum inside the encryption.
    qsizetype hmacSize = 0;
    bool numbered = false;
};

struct SessionKeys {
    Protection sending;
    Protection receiving;
    /// The group that the far end moved us to, where it answered in another than the one chosen.
    std::optional<quint64> followedGroup;
};

/// The session that a datagram is for; 0 during the handshake.
quint32 sessionIdOf(const QByteArray& datagram);

/// Turns packets into datagrams and back.
class PacketCipher {
public:
    explicit PacketCipher(SessionKeys keys) : m_keys(std::move(keys)) {}
    /// The handshake's cipher. Its key is public and protects nothing.
    static PacketCipher forStartup();

    QByteArray seal(quint32 sessionId, const Packet& packet);
    /// Nothing for a datagram that is forged, damaged or, where packets are numbered, seen before.
    std::optional<Packet> open(const QByteArray& datagram);

private:
    static constexpr quint64 REPLAY_WINDOW = 1024;

    bool isFirstSight(quint64 number);

    SessionKeys m_keys;
    quint64 m_nextNumber = 0;
    quint64 m_highestSeen = 0;
    /// Bit n stands for the number n below the highest.
    std::bitset<REPLAY_WINDOW> m_seen;
};

} // namespace parlobox::rtmfp
