#pragma once

#include "platform/rtmfp/RoundTrip.h"
#include "platform/rtmfp/SendFlow.h"

namespace parlobox::rtmfp {

/// The sending half of a session: shares the path among its flows, and finds out what was lost.
class Sender {
public:
    Sender(const Clock& clock, RoundTrip& roundTrip, std::function<void()> wake);

    std::shared_ptr<SendFlow> open(const QByteArray& metadata, Priority priority, std::optional<quint64> returnOf);
    std::shared_ptr<SendFlow> find(quint64 flowId) const;
    void reject(quint64 flowId);
    void rejectAll();

    /// Takes all acknowledgements of one packet together.
    void acknowledge(const std::vector<Ack>& acks);
    /// The far end asked us to leave room for live media from somebody else.
    void yieldForAWhile();
    /// Adds whatever may be sent now.
    void fill(Packet& packet);
    /// When fill() has work even if nothing else happens.
    std::optional<Milliseconds> nextDeadline() const;

private:
    void timeOut();
    void resendOverdueSound(Milliseconds now);
    void probeStalledFlows(Packet& packet);
    qsizetype inFlight() const;
    Traffic traffic() const;

    const Clock& m_clock;
    RoundTrip& m_roundTrip;
    std::function<void()> m_wake;
    /// By priority; within one, the flow that sent last goes last.
    std::vector<std::shared_ptr<SendFlow>> m_flows;
    quint64 m_lastFlowId = 1;
    Congestion m_congestion;
    Transmissions m_transmissions;
    int m_packetsSinceAck = 0;
    std::optional<Milliseconds> m_timeoutAt;
    std::optional<Milliseconds> m_probeAt;
    std::optional<Milliseconds> m_overdueSoundAt;
    Milliseconds m_probeInterval{0};
    Milliseconds m_liveUntil{0};
    Milliseconds m_yieldUntil{0};
};

} // namespace parlobox::rtmfp
