/*
 * Seals packets into datagrams and opens them again: a scrambled session id, the AES blocks, then
 * an HMAC if one was agreed. Inside the encryption stand the packet number if there is one, a
 * checksum where there is no HMAC, and the padded packet. Sending advances a counter, and
 * receiving keeps a window of the numbers already seen.
 */
#include "platform/rtmfp/PacketCipher.h"

#include "platform/rtmfp/Crypto.h"
#include "platform/rtmfp/Wire.h"

#include <algorithm>

namespace parlobox::rtmfp {

namespace {

constexpr qsizetype SESSION_ID_SIZE = 4;
constexpr qsizetype CHECKSUM_SIZE = 2;
constexpr char PADDING = '\xff';
/// Fixed by RFC 7425 for every implementation.
constexpr auto DEFAULT_SESSION_KEY = "41646f62652053797374656d73203032";

// Adds up 16-bit words, plus an odd last byte as it is, folds the carries back in and inverts:
// 0xffff + 0x0002 = 0x10001 folds to 0x0002 and gives 0xfffd.
quint16 checksumOf(const QByteArray& bytes) {
    Reader in(bytes);
    quint64 sum = 0;
    while (in.remaining() > 0)
        sum += in.remaining() == 1 ? in.u8() : in.u16();
    while (sum >> 16)
        sum = (sum & 0xffff) + (sum >> 16);
    return static_cast<quint16>(~sum);
}

QByteArray hmacOf(const Protection& protection, const QByteArray& blocks) {
    return protection.hmacSize > 0 ? hmacSha256(protection.hmacKey, blocks).left(protection.hmacSize) : QByteArray();
}

} // namespace

// Undoes the scrambling of seal(): XOR with the same first two words of the blocks leaves the id.
// It takes no key, so the session can be found before anything is decrypted.
quint32 sessionIdOf(const QByteArray& datagram) {
    Reader in(datagram);
    return in.u32() ^ in.u32() ^ in.u32();
}

PacketCipher PacketCipher::forStartup() {
    const Protection open{QByteArray::fromHex(DEFAULT_SESSION_KEY)};
    return PacketCipher({open, open});
}

QByteArray PacketCipher::seal(quint32 sessionId, const Packet& packet) {
    const Protection& protection = m_keys.sending;
    const bool withChecksum = protection.hmacSize == 0;
    Writer plain;
    if (protection.numbered)
        plain.vlu(m_nextNumber++);
    QByteArray body = packet.encode();
    const qsizetype size = plain.size() + (withChecksum ? CHECKSUM_SIZE : 0) + body.size();
    // A size of 30 gets 2 bytes; for 32 the outer remainder turns 16 into 0.
    body.append((AES_BLOCK - size % AES_BLOCK) % AES_BLOCK, PADDING);
    // Covers the padding too, since open() sums up everything behind the checksum.
    if (withChecksum)
        plain.u16(checksumOf(body));

    const QByteArray blocks = aesEncrypt(protection.key, plain.bytes(body).data());
    Reader scrambler(blocks);
    return Writer()
        .u32(sessionId ^ scrambler.u32() ^ scrambler.u32())
        .bytes(blocks + hmacOf(protection, blocks))
        .data();
}

std::optional<Packet> PacketCipher::open(const QByteArray& datagram) {
    const Protection& protection = m_keys.receiving;
    const qsizetype size = datagram.size() - SESSION_ID_SIZE - protection.hmacSize;
    // A datagram shorter than its id and HMAC gives a negative size and must not reach the slicing
    // below.
    if (size <= 0 || size % AES_BLOCK != 0)
        return std::nullopt;
    const QByteArray blocks = datagram.sliced(SESSION_ID_SIZE, size);
    if (!equalSecrets(hmacOf(protection, blocks), datagram.last(protection.hmacSize)))
        return std::nullopt;

    Reader in(aesDecrypt(protection.key, blocks));
    const bool withChecksum = protection.hmacSize == 0;
    const quint64 number = protection.numbered ? in.vlu() : 0;
    const quint16 checksum = withChecksum ? in.u16() : 0;
    const QByteArray body = in.rest();
    // isFirstSight() comes last because it records the number: a datagram that fails another test
    // must not use it up.
    if (!in.ok() || (withChecksum && checksum != checksumOf(body)) || (protection.numbered && !isFirstSight(number)))
        return std::nullopt;
    return Packet::parse(body);
}

bool PacketCipher::isFirstSight(quint64 number) {
    if (number > m_highestSeen) {
        // If 13 follows 10, the bits move by 3 and 10 is found at age 3. A jump of 1024 or more
        // clears the window.
        m_seen <<= std::min(number - m_highestSeen, REPLAY_WINDOW);
        m_highestSeen = number;
    }
    const quint64 age = m_highestSeen - number;
    // Numbers too old for the window are refused even if they never arrived.
    if (age >= REPLAY_WINDOW || m_seen.test(age))
        return false;
    m_seen.set(age);
    return true;
}

} // namespace parlobox::rtmfp
