/*
 * Shares packets among the flows by priority and reacts to acknowledgements, timeouts and closed
 * windows. fill() first handles whatever is overdue, then lets the flows add fragments as far as
 * the congestion window and the burst limit allow. acknowledge() collects feedback from all flows,
 * passes it to m_congestion and lets the next burst begin. The timers that fill() sets are what
 * nextDeadline() reports, so fill() has to be called again by then.
 */
#include "platform/rtmfp/Sender.h"

#include <algorithm>
#include <utility>

namespace parlobox::rtmfp {

namespace {

/// However wide the window is, more packets in a row would overflow small buffers on the way.
constexpr int MAX_BURST = 6;
constexpr Milliseconds LIVE_MEMORY = 800ms;
constexpr Milliseconds FIRST_PROBE_INTERVAL = 1s;
constexpr Milliseconds MAX_PROBE_INTERVAL = 60s;

} // namespace

Sender::Sender(const Clock& clock, RoundTrip& roundTrip, std::function<void()> wake)
    : m_clock(clock), m_roundTrip(roundTrip), m_wake(std::move(wake)) {}

std::shared_ptr<SendFlow> Sender::open(const QByteArray& metadata, Priority priority, std::optional<quint64> returnOf) {
    Options options{{UserData::METADATA_OPTION, metadata}};
    if (returnOf)
        options.push_back({UserData::RETURN_FLOW_OPTION, Writer().vlu(*returnOf).data()});
    // Ids are never used twice, so a finished flow need not linger.
    auto flow = std::make_shared<SendFlow>(++m_lastFlowId, options, priority, m_wake);
    // Behind all flows of the same priority, which keeps the list sorted as fill() needs it.
    m_flows.insert(std::ranges::upper_bound(m_flows, priority, {}, &SendFlow::m_priority), flow);
    return flow;
}

std::shared_ptr<SendFlow> Sender::find(quint64 flowId) const {
    const auto found = std::ranges::find(m_flows, flowId, &SendFlow::m_id);
    return found == m_flows.end() ? nullptr : *found;
}

void Sender::reject(quint64 flowId) {
    if (const auto flow = find(flowId))
        flow->reject();
}

void Sender::rejectAll() {
    // Handlers called by reject() find the list already empty, so they cannot change it during the
    // loop.
    for (const auto& flow : std::exchange(m_flows, {}))
        flow->reject();
}

void Sender::acknowledge(const std::vector<Ack>& acks) {
    // Read before any fragment lands, as landing lowers the sum.
    Feedback feedback{.inFlightBefore = inFlight()};
    for (const Ack& ack : acks) {
        if (const auto flow = find(ack.flowId))
            flow->acknowledge(ack, m_transmissions, feedback);
    }
    // Only after all acknowledgements are in, because transmissions are numbered across flows: the
    // arrival of a sound packet can show that a video packet was lost.
    for (const auto& flow : m_flows)
        flow->findLosses(m_transmissions, feedback);
    std::erase_if(m_flows, [](const auto& flow) { return flow->isComplete(); });

    m_congestion.update(feedback, traffic());
    m_packetsSinceAck = 0;
    if (m_timeoutAt)
        m_timeoutAt = m_clock.elapsed() + m_roundTrip.timeout();
}

void Sender::yieldForAWhile() {
    m_yieldUntil = m_clock.elapsed() + LIVE_MEMORY;
}

void Sender::fill(Packet& packet) {
    const Milliseconds now = m_clock.elapsed();
    // A timeout comes before the window check, because it takes everything out of flight and so
    // makes room to send it again in this packet.
    if (m_timeoutAt && now >= *m_timeoutAt)
        timeOut();
    probeStalledFlows(packet);
    resendOverdueSound(now);
    for (const auto& flow : m_flows)
        flow->abandonLate(now);
    // After six packets without an acknowledgement, sending pauses until one arrives or the
    // timeout resets the count.
    if (m_packetsSinceAck >= MAX_BURST || inFlight() >= m_congestion.window())
        return;

    std::vector<std::shared_ptr<SendFlow>> served;
    for (const auto& flow : m_flows) {
        if (flow->fill(packet, m_transmissions, now))
            served.push_back(flow);
    }
    if (served.empty())
        return;
    // The flow that had first pick goes behind its equals. With two video flows A and B, A leads
    // one packet and B the next. Flows that only filled the remaining room keep their place.
    std::erase(m_flows, served.front());
    m_flows.insert(std::ranges::upper_bound(m_flows, served.front()->m_priority, {}, &SendFlow::m_priority),
                   served.front());
    // Flows are served in order of priority, so the last one is Control only if all of them were.
    packet.timeCritical = served.back()->m_priority != Priority::Control;
    if (packet.timeCritical)
        m_liveUntil = now + LIVE_MEMORY;
    ++m_packetsSinceAck;
    m_timeoutAt = now + m_roundTrip.timeout();
    // Called again so that sound sent just now gets its deadline into m_overdueSoundAt.
    resendOverdueSound(now);
}

std::optional<Milliseconds> Sender::nextDeadline() const {
    std::optional<Milliseconds> next;
    for (const auto& deadline : {m_timeoutAt, m_probeAt, m_overdueSoundAt}) {
        if (deadline && (!next || *deadline < *next))
            next = deadline;
    }
    return next;
}

void Sender::resendOverdueSound(Milliseconds now) {
    // Worked out afresh each time, since the wait changes with the round trip and the sound may
    // have arrived.
    m_overdueSoundAt.reset();
    const auto wait = m_roundTrip.surelyLostAfter();
    if (!wait)
        return;
    for (const auto& flow : m_flows) {
        const auto next = flow->resendOverdueSound(now, *wait);
        if (next && (!m_overdueSoundAt || *next < *m_overdueSoundAt))
            m_overdueSoundAt = next;
    }
}

void Sender::timeOut() {
    // Must be read before loseAll() brings it to 0. If nothing was in flight, the silence says
    // nothing about the path, and the timeout is not lengthened.
    const bool anyLost = inFlight() > 0;
    for (const auto& flow : m_flows)
        flow->loseAll();
    if (anyLost)
        m_roundTrip.backOff();
    m_congestion.restart(anyLost);
    m_packetsSinceAck = 0;
    m_timeoutAt.reset();
}

/// The acknowledgement that reopens a closed window may get lost, so we keep asking.
void Sender::probeStalledFlows(Packet& packet) {
    // Once no flow is stalled the timer is dropped, so a later stall starts again at the shortest
    // interval.
    if (std::ranges::none_of(m_flows, &SendFlow::isStalled)) {
        m_probeAt.reset();
        return;
    }
    const Milliseconds now = m_clock.elapsed();
    if (m_probeAt && now < *m_probeAt)
        return;
    for (const auto& flow : m_flows) {
        const Chunk probe{ChunkType::BufferProbe, Writer().vlu(flow->m_id).data()};
        // The first call in a stall only starts the timer, as m_probeAt is still empty. Probes
        // then follow about 1, 3 and 7 s after it, with intervals doubling up to 60 s.
        if (m_probeAt && flow->isStalled() && probe.size() <= packet.room())
            packet.chunks.push_back(probe);
    }
    m_probeInterval = m_probeAt ? std::min(2 * m_probeInterval, MAX_PROBE_INTERVAL) : FIRST_PROBE_INTERVAL;
    m_probeAt = now + m_probeInterval;
}

qsizetype Sender::inFlight() const {
    qsizetype bytes = 0;
    for (const auto& flow : m_flows)
        bytes += flow->m_inFlight;
    return bytes;
}

Traffic Sender::traffic() const {
    const Milliseconds now = m_clock.elapsed();
    // Our own live media takes precedence over yielding to somebody else's.
    if (now < m_liveUntil)
        return Traffic::Live;
    return now < m_yieldUntil ? Traffic::Yielding : Traffic::Bulk;
}

} // namespace parlobox::rtmfp
