#pragma once

#include "platform/rtmfp/Packet.h"
#include "platform/rtmfp/SequenceSet.h"
#include "platform/rtmfp/Wire.h"

namespace parlobox::rtmfp {

/// One fragment of a message in a flow.
struct UserData {
    static constexpr quint64 METADATA_OPTION = 0x00;
    static constexpr quint64 RETURN_FLOW_OPTION = 0x0a;

    quint64 flowId = 0;
    quint64 sequenceNumber = 0;
    /// Nothing up to this number will be sent again.
    quint64 forwardSequenceNumber = 0;
    bool beginsMessage = true;
    bool endsMessage = true;
    bool abandoned = false;
    bool endsFlow = false;
    Options options;
    QByteArray data;

    /// The short form leaves out the numbers; it may follow the flow's previous fragment in one packet.
    Chunk encode(bool shortForm) const;
    /// `previous` is the packet's last fragment before this one.
    static std::optional<UserData> parse(const Chunk& chunk, const std::optional<UserData>& previous);
};

struct Ack {
    static constexpr qsizetype BLOCK_SIZE = 1024;

    quint64 flowId = 0;
    /// How much more the receiver will take.
    quint64 freeBlocks = 0;
    SequenceSet received;

    /// Leaves out the highest ranges if there are very many.
    Chunk encode() const;
    /// Takes the bitmap form as well as the ranges.
    static std::optional<Ack> parse(const Chunk& chunk);
};

} // namespace parlobox::rtmfp
