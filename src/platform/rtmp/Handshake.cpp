/*
 * Works out what each side must send in the RTMP handshake and when it is over, leaving the actual
 * sending to the caller. All input stays in one buffer, and the state follows from its first byte
 * and length: 1537 bytes complete the greeting, 3073 the handshake, and the rest is surplus.
 */
#include "platform/rtmp/Handshake.h"

#include <QRandomGenerator>

#include <array>

namespace parlobox::rtmp {

namespace {

constexpr char VERSION = 3;
constexpr qsizetype BLOCK_BYTES = 1536;
constexpr qsizetype GREETING_BYTES = 1 + BLOCK_BYTES;
constexpr qsizetype TOTAL_BYTES = GREETING_BYTES + BLOCK_BYTES;

QByteArray greeting() {
    // The second word stays zero: anything else announces the handshake with digests.
    std::array<quint32, BLOCK_BYTES / 4> block{};
    QRandomGenerator::global()->generate(block.begin() + 2, block.end());
    return VERSION + QByteArray(reinterpret_cast<const char*>(block.data()), BLOCK_BYTES);
}

} // namespace

QByteArray Handshake::opening() const {
    return m_role == Role::Client ? greeting() : QByteArray();
}

QByteArray Handshake::feed(const QByteArray& bytes) {
    // The answer is due just once, when the total crosses 1537 bytes, however the input is split.
    const bool hadGreeting = m_received.size() >= GREETING_BYTES;
    m_received += bytes;
    if (hadGreeting || m_received.size() < GREETING_BYTES || hasFailed())
        return {};
    return (m_role == Role::Server ? greeting() : QByteArray()) + m_received.sliced(1, BLOCK_BYTES);
}

bool Handshake::hasFailed() const {
    return !m_received.isEmpty() && m_received.front() != VERSION;
}

bool Handshake::isDone() const {
    return m_received.size() >= TOTAL_BYTES && !hasFailed();
}

QByteArray Handshake::surplus() const {
    return m_received.mid(TOTAL_BYTES);
}

} // namespace parlobox::rtmp
