/*
 * Rebuilds messages from numbered fragments that may arrive out of order, twice or never. take()
 * notes each number in m_received and keeps the data in m_waiting; deliver() releases in order
 * what has no gap before it, and assemble() joins that into messages. The same set of numbers and
 * the free space go back to the sender as the acknowledgement, also after a rejection, when data
 * is no longer kept.
 */
#include "platform/rtmfp/ReceiveFlow.h"

#include <algorithm>
#include <utility>

namespace parlobox::rtmfp {

namespace {

constexpr qsizetype CAPACITY = 512 * Ack::BLOCK_SIZE;
constexpr qsizetype FRAGMENT_OVERHEAD = 128;
constexpr std::size_t MAX_GAPS = 512;
/// A sender may not count on us understanding options from this type on.
constexpr quint64 FIRST_OPTIONAL_TYPE = 8192;

bool isUnknownButRequired(const Option& option) {
    return option.type < FIRST_OPTIONAL_TYPE && option.type != UserData::METADATA_OPTION &&
           option.type != UserData::RETURN_FLOW_OPTION;
}

} // namespace

ReceiveFlow::ReceiveFlow(quint64 id, QByteArray metadata, std::function<void()> wake)
    : m_id(id), m_metadata(std::move(metadata)), m_wake(std::move(wake)) {}

void ReceiveFlow::reject() {
    if (std::exchange(m_rejected, true))
        return;
    onMessage = {};
    onEnded = {};
    m_waiting.clear();
    m_waitingSize = 0;
    m_message.clear();
    m_wake();
}

void ReceiveFlow::resume() {
    if (!std::exchange(m_suspended, false) || m_rejected)
        return;
    deliver();
    // Delivery has freed space that the sender may be waiting for.
    m_wake();
}

bool ReceiveFlow::take(const UserData& fragment) {
    if (std::ranges::any_of(fragment.options, isUnknownButRequired))
        fail();
    const quint64 number = fragment.sequenceNumber;
    const bool hadGaps = m_received.gaps() > 0;
    // Asked before the numbers are added below, after which this one would look known.
    const bool isNew = !m_received.contains(number);
    // The sender has given up on whatever is missing up to here, so those gaps no longer hold up
    // delivery.
    m_received.add(0, fragment.forwardSequenceNumber);
    // At the limit, only a fragment that directly follows a received one is taken. Others stay
    // unrecorded, and thus unacknowledged.
    if (m_received.gaps() >= MAX_GAPS && !m_received.contains(number - 1))
        return true;
    m_received.add(number, number);
    if (fragment.endsFlow && !m_finalNumber)
        m_finalNumber = number;
    if (isNew && !fragment.abandoned && !m_rejected) {
        // The options have been checked by now and are dropped, since m_waitingSize does not count
        // them.
        m_waiting.emplace(number, fragment).first->second.options = Options();
        m_waitingSize += fragment.data.size() + FRAGMENT_OVERHEAD;
    }
    deliver();
    return hadGaps || m_received.gaps() > 0 || !isNew || fragment.abandoned || m_finalNumber || m_rejected ||
           freeBlocks() < 2;
}

std::vector<Chunk> ReceiveFlow::acknowledgement() const {
    const Chunk ack = Ack{m_id, freeBlocks(), m_received}.encode();
    if (!m_rejected)
        return {ack};
    return {{ChunkType::FlowException, Writer().vlu(m_id).vlu(0).data()}, ack};
}

void ReceiveFlow::fail() {
    // Taken out first, because reject() clears it and the owner still has to hear of the end.
    const auto notify = std::exchange(onEnded, {});
    reject();
    if (notify)
        notify();
}

void ReceiveFlow::deliver() {
    // m_suspended is tested anew for each fragment, since a handler may suspend the flow. The
    // fragment leaves the map before it is used, so that a handler may also reject the flow, which
    // empties the map.
    while (!m_suspended && !m_waiting.empty() && m_waiting.begin()->first <= m_received.cumulative()) {
        const UserData fragment = std::move(m_waiting.extract(m_waiting.begin()).mapped());
        m_waitingSize -= fragment.data.size() + FRAGMENT_OVERHEAD;
        assemble(fragment);
    }
    if (hasEverything() && m_waiting.empty() && onEnded)
        std::exchange(onEnded, {})();
}

// If 5 begins a message, 6 is abandoned and 7 ends it, then 7 is not the expected 6, and both
// parts are dropped. A message beginning at 8 then follows a gap, as the last one delivered ended
// at 4 or earlier.
void ReceiveFlow::assemble(const UserData& fragment) {
    const bool continues = !fragment.beginsMessage && fragment.sequenceNumber == m_expected;
    m_expected = 0;
    if (!continues)
        m_message.clear();
    // The rest of a message whose beginning or middle was abandoned.
    if (!continues && !fragment.beginsMessage)
        return;
    if (fragment.beginsMessage)
        m_followsGap = fragment.sequenceNumber != m_deliveredUpTo + 1;
    m_message += fragment.data;
    if (!fragment.endsMessage) {
        m_expected = fragment.sequenceNumber + 1;
        return;
    }
    m_deliveredUpTo = fragment.sequenceNumber;
    // Called through a copy, because the handler may reject the flow and so clear onMessage while
    // it runs.
    if (const auto notify = onMessage)
        notify(std::exchange(m_message, {}));
}

// Only a suspended flow can report 0 and so stop its sender; otherwise at least 1 is offered, even
// with m_waitingSize beyond CAPACITY.
quint64 ReceiveFlow::freeBlocks() const {
    // A message in assembly is not counted, and a gap can always be filled: either would otherwise block itself.
    return std::max<qsizetype>((CAPACITY - m_waitingSize) / Ack::BLOCK_SIZE, m_suspended ? 0 : 1);
}

} // namespace parlobox::rtmfp
