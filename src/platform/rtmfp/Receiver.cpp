/*
 * Sorts the far end's fragments into flows and decides when acknowledgements go out. take() opens
 * a flow for an unknown id, notes the id in m_unacknowledged and sets m_ackAt, and fill() later
 * turns the noted ids into chunks. Each noted id needs its entry in m_flows, because fill() looks
 * it up with at(). So a finished flow is forgotten only after its last acknowledgement has been
 * written.
 */
#include "platform/rtmfp/Receiver.h"

#include <utility>

namespace parlobox::rtmfp {

namespace {

constexpr std::size_t MAX_FLOWS = 1024;
/// For all flows of a session together, which also bounds a single message.
constexpr qsizetype MAX_HELD = 8 << 20;
constexpr Milliseconds ACK_DELAY = 100ms;
// The first packet sets a deadline 100 ms ahead, and a second one within that time moves it to
// now.
constexpr int PACKETS_PER_ACK = 2;
constexpr Milliseconds LINGER = 120s;

} // namespace

Receiver::Receiver(const Clock& clock, Offer offer, std::function<void()> wake)
    : m_clock(clock), m_offer(std::move(offer)), m_wake(std::move(wake)) {}

void Receiver::take(const std::vector<UserData>& fragments, bool isTimeCritical) {
    for (const UserData& fragment : fragments)
        take(fragment);
    // The sender counts a packet as lost once acknowledgements show that later ones arrived, or, for sound, once its
    // own is overdue. For live media each packet is acknowledged at once, so that a lost one is sent again while it is
    // still of use.
    if (++m_packetsSinceAck >= PACKETS_PER_ACK || isTimeCritical)
        m_ackAt = m_clock.elapsed();
    else if (!m_ackAt)
        m_ackAt = m_clock.elapsed() + ACK_DELAY;
}

void Receiver::acknowledgeNow(quint64 flowId) {
    // A handler that ran during take() may have emptied m_flows, and an id without an entry would
    // make fill() throw.
    if (!m_flows.contains(flowId))
        return;
    m_unacknowledged.insert(flowId);
    m_ackAt = m_clock.elapsed();
}

void Receiver::rejectAll() {
    m_unacknowledged.clear();
    // The map is emptied first, so whatever reject() sets off finds no flows and cannot disturb
    // the loop.
    for (const auto& [id, entry] : std::exchange(m_flows, {})) {
        entry.flow->m_wake = [] {};
        entry.flow->reject();
    }
}

void Receiver::fill(Packet& packet) {
    // A packet that already has chunks takes acknowledgements along before they are due; an empty
    // one waits for the deadline.
    if (!m_ackAt || (packet.chunks.empty() && m_clock.elapsed() < *m_ackAt))
        return;
    for (auto id = m_unacknowledged.begin(); id != m_unacknowledged.end(); id = m_unacknowledged.erase(id)) {
        const std::vector<Chunk> chunks = m_flows.at(*id).flow->acknowledgement();
        // What does not fit stays in the set with m_ackAt unchanged, so the next packet goes on
        // from there.
        if (Packet{.chunks = chunks}.room() + packet.room() < Packet::CHUNK_SPACE)
            return;
        packet.chunks.insert(packet.chunks.end(), chunks.begin(), chunks.end());
    }
    m_ackAt.reset();
    m_packetsSinceAck = 0;
}

void Receiver::take(const UserData& fragment) {
    const quint64 id = fragment.flowId;
    const auto isOver = [now = m_clock.elapsed(), this](const auto& item) {
        return item.second.forgetAt && now >= *item.second.forgetAt && !m_unacknowledged.contains(item.first);
    };
    auto known = m_flows.find(id);
    const bool isNew = known == m_flows.end() || isOver(*known);
    // This may invalidate `known`, which is read below only if nothing was erased.
    if (isNew)
        std::erase_if(m_flows, isOver);
    const auto flow = isNew ? open(fragment) : known->second.flow;
    if (!flow)
        return;

    if (flow->take(fragment) || isNew)
        acknowledgeNow(id);
    // The flow whose fragment exceeds the common limit pays for it, unless it holds nothing
    // itself.
    if (flow->held() > 0 && held() > MAX_HELD)
        flow->fail();
    // A message's handler may have closed the session.
    known = m_flows.find(id);
    if (known == m_flows.end())
        return;
    m_unacknowledged.insert(id);
    // The time is set once, so late copies are still acknowledged but do not prolong it.
    if (flow->hasEverything() && flow->m_waiting.empty() && !known->second.forgetAt) {
        known->second.forgetAt = m_clock.elapsed() + LINGER;
        flow->m_wake = [] {};
    }
}

std::shared_ptr<ReceiveFlow> Receiver::open(const UserData& first) {
    if (m_flows.size() >= MAX_FLOWS)
        return nullptr;
    const auto metadata = findOption(first.options, UserData::METADATA_OPTION);
    const auto returnOf = findOption(first.options, UserData::RETURN_FLOW_OPTION);
    auto flow = std::make_shared<ReceiveFlow>(first.flowId, metadata.value_or(QByteArray()), [this, id = first.flowId] {
        acknowledgeNow(id);
        m_wake();
    });
    // The entry must exist before the offer, whose handler may already wake the flow.
    m_flows[first.flowId] = {flow};
    if (metadata)
        m_offer(flow, returnOf ? std::optional(Reader(*returnOf).vlu()) : std::nullopt);
    // A flow without metadata was never offered, so it ends here too. It keeps its entry, and its
    // next fragments do not open it again.
    if (!flow->onMessage)
        flow->reject();
    return flow;
}

qsizetype Receiver::held() const {
    qsizetype bytes = 0;
    for (const auto& [id, entry] : m_flows)
        bytes += entry.flow->held();
    return bytes;
}

} // namespace parlobox::rtmfp
