#pragma once

#include "platform/rtmfp/Packet.h"
#include "platform/rtmfp/Wire.h"

#include <deque>
#include <map>

namespace parlobox::rtmfp {

/// Joins handshake packets that were too large for one datagram. Anybody can send these, so little is kept.
class PacketAssembler {
public:
    /// The whole packet, if this fragment completes one.
    std::optional<Packet> add(const QByteArray& fragment, const Address& from);

private:
    struct Partial {
        Address from;
        quint64 id = 0;
        std::map<quint64, QByteArray> pieces;
        std::optional<quint64> lastIndex;
    };

    std::deque<Partial> m_partials;
};

} // namespace parlobox::rtmfp
