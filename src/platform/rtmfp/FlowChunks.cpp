/*
 * Turns flow fragments and acknowledgements into chunks and back. A fragment is written as a flag
 * byte, its numbers unless the short form is asked for, its options and then the data. Parsing
 * takes the numbers that a short form leaves out from the packet's previous fragment, so the
 * fragments of a packet have to be parsed in order. An acknowledgement is written as ranges but
 * read as ranges or as a bitmap, both of which count from the cumulative number.
 */
#include "platform/rtmfp/FlowChunks.h"

namespace parlobox::rtmfp {

namespace {

constexpr quint8 HAS_OPTIONS = 0x80;
constexpr quint8 CONTINUES_MESSAGE = 0x20;
constexpr quint8 MESSAGE_CONTINUES = 0x10;
constexpr quint8 ABANDONED = 0x02;
constexpr quint8 ENDS_FLOW = 0x01;

constexpr qsizetype MAX_ACK_SIZE = 512;

void readBitmap(Reader& in, SequenceSet& received) {
    // The number right after the cumulative one is missing by definition, so it has no bit.
    for (quint64 base = received.cumulative() + 2; in.remaining() > 0; base += 8) {
        // Bits run from the lowest up: with a cumulative number of 5, bit 0 of the first byte
        // stands for 7 and bit 7 for 14, and the next byte starts at 15.
        const quint8 bits = in.u8();
        for (int bit = 0; bit < 8; ++bit) {
            if (bits >> bit & 1)
                received.add(base + bit, base + bit);
        }
    }
}

void readRanges(Reader& in, SequenceSet& received) {
    for (quint64 last = received.cumulative(); in.remaining() > 0 && last < SequenceSet::LIMIT;) {
        const quint64 moreMissing = in.vlu();
        const quint64 moreReceived = in.vlu();
        if (!in.ok() || moreMissing >= SequenceSet::LIMIT || moreReceived >= SequenceSet::LIMIT)
            return;
        // Both counts are one less than what they stand for: after 5, the pair 0 and 2 means that
        // 6 is missing and 7 to 9 arrived.
        const quint64 first = last + moreMissing + 2;
        last = first + moreReceived;
        received.add(first, last);
    }
}

} // namespace

Chunk UserData::encode(bool shortForm) const {
    Writer out;
    out.u8((options.empty() ? 0 : HAS_OPTIONS) | (beginsMessage ? 0 : CONTINUES_MESSAGE) |
           (endsMessage ? 0 : MESSAGE_CONTINUES) | (abandoned ? ABANDONED : 0) | (endsFlow ? ENDS_FLOW : 0));
    if (!shortForm)
        out.vlu(flowId).vlu(sequenceNumber).vlu(sequenceNumber - forwardSequenceNumber);
    for (const Option& option : options)
        out.option(option.type, option.value);
    if (!options.empty())
        out.u8(0);
    return {shortForm ? ChunkType::NextUserData : ChunkType::UserData, out.bytes(data).data()};
}

std::optional<UserData> UserData::parse(const Chunk& chunk, const std::optional<UserData>& previous) {
    Reader in(chunk.payload);
    const quint8 flags = in.u8();
    UserData fragment{.beginsMessage = !(flags & CONTINUES_MESSAGE),
                      .endsMessage = !(flags & MESSAGE_CONTINUES),
                      .abandoned = (flags & ABANDONED) != 0,
                      .endsFlow = (flags & ENDS_FLOW) != 0};
    if (chunk.type == ChunkType::UserData) {
        fragment.flowId = in.vlu();
        fragment.sequenceNumber = in.vlu();
        // Sent as a distance: 10 and 3 give 7. A distance larger than the number itself wraps
        // round to a huge value, which the check below refuses.
        fragment.forwardSequenceNumber = fragment.sequenceNumber - in.vlu();
    } else if (previous) {
        fragment.flowId = previous->flowId;
        fragment.sequenceNumber = previous->sequenceNumber + 1;
        fragment.forwardSequenceNumber = previous->forwardSequenceNumber;
    } else {
        return std::nullopt;
    }
    if (fragment.sequenceNumber >= SequenceSet::LIMIT || fragment.forwardSequenceNumber > fragment.sequenceNumber)
        return std::nullopt;
    if (flags & HAS_OPTIONS)
        fragment.options = in.options();
    fragment.data = in.rest();
    return in.result(std::move(fragment));
}

Chunk Ack::encode() const {
    Writer out;
    quint64 previous = received.cumulative();
    out.vlu(flowId).vlu(freeBlocks).vlu(previous);
    for (const auto& [first, last] : received.ranges()) {
        if (out.size() >= MAX_ACK_SIZE)
            break;
        // The range that ends at the cumulative number is skipped, since that number is already
        // written. Subtracting 2 relies on at least one missing number between ranges.
        if (first > previous)
            out.vlu(first - previous - 2).vlu(last - first);
        previous = last;
    }
    return {ChunkType::RangeAck, out.data()};
}

std::optional<Ack> Ack::parse(const Chunk& chunk) {
    Reader in(chunk.payload);
    Ack ack{in.vlu(), in.vlu()};
    const quint64 cumulative = in.vlu();
    if (!in.ok() || cumulative >= SequenceSet::LIMIT)
        return std::nullopt;
    // Has to come first, since both readers start from the cumulative number of this set.
    ack.received.add(0, cumulative);
    if (chunk.type == ChunkType::BitmapAck)
        readBitmap(in, ack.received);
    else
        readRanges(in, ack.received);
    return ack;
}

} // namespace parlobox::rtmfp
