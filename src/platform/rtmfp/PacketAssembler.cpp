/*
 * Collects the fragments of a packet by sender and id, in whatever order they arrive, and parses
 * the whole once none is missing. At most 16 unfinished packets are held, each of up to 32 pieces
 * of 2048 bytes; beyond that the oldest makes way.
 */
#include "platform/rtmfp/PacketAssembler.h"

#include <algorithm>

namespace parlobox::rtmfp {

namespace {

constexpr quint8 MORE_FOLLOW = 0x80;
constexpr std::size_t MAX_PARTIALS = 16;
constexpr quint64 MAX_PIECES = 32;
constexpr qsizetype MAX_PIECE_SIZE = 2048;

} // namespace

std::optional<Packet> PacketAssembler::add(const QByteArray& fragment, const Address& from) {
    Reader in(fragment);
    const bool isLast = !(in.u8() & MORE_FOLLOW);
    const quint64 id = in.vlu();
    const quint64 index = in.vlu();
    if (in.remaining() == 0 || in.remaining() > MAX_PIECE_SIZE || index >= MAX_PIECES)
        return std::nullopt;

    auto partial = std::ranges::find_if(m_partials, [&](const Partial& p) { return p.id == id && p.from == from; });
    if (partial == m_partials.end()) {
        if (m_partials.size() >= MAX_PARTIALS)
            m_partials.pop_front();
        partial = m_partials.insert(m_partials.end(), {from, id});
    }
    partial->pieces[index] = in.rest();
    if (isLast)
        partial->lastIndex = index;
    // Complete once the highest index is the one marked as last and the count fits: pieces 0 and
    // 2, with 2 as the last, are two and not three. Before the last piece arrives, the empty
    // optional equals no index.
    if (partial->lastIndex != partial->pieces.rbegin()->first || partial->pieces.size() != *partial->lastIndex + 1)
        return std::nullopt;

    QByteArray whole;
    for (const auto& [position, piece] : partial->pieces)
        whole += piece;
    m_partials.erase(partial);
    return Packet::parse(whole);
}

} // namespace parlobox::rtmfp
