#pragma once

#include "platform/rtmfp/ReceiveFlow.h"

#include <memory>
#include <set>

namespace parlobox::rtmfp {

/// The receiving half of a session: keeps the far end's flows within bounds, and acknowledges them.
class Receiver {
public:
    /// Offers a new flow, with the id of our flow that it answers, to whoever might want it.
    using Offer = std::function<void(const std::shared_ptr<ReceiveFlow>&, std::optional<quint64> returnOf)>;

    Receiver(const Clock& clock, Offer offer, std::function<void()> wake);

    /// Takes all fragments of one packet together. A time-critical packet is acknowledged at once.
    void take(const std::vector<UserData>& fragments, bool isTimeCritical = false);
    void acknowledgeNow(quint64 flowId);
    void rejectAll();

    /// Adds the acknowledgements that are due, and those that can ride along with other chunks.
    void fill(Packet& packet);
    std::optional<Milliseconds> nextDeadline() const { return m_ackAt; }

private:
    struct Entry {
        std::shared_ptr<ReceiveFlow> flow;
        /// A finished flow is remembered for a while, or a late copy of its first fragment would reopen it.
        std::optional<Milliseconds> forgetAt;
    };

    void take(const UserData& fragment);
    std::shared_ptr<ReceiveFlow> open(const UserData& first);
    qsizetype held() const;

    const Clock& m_clock;
    Offer m_offer;
    std::function<void()> m_wake;
    std::map<quint64, Entry> m_flows;
    std::set<quint64> m_unacknowledged;
    int m_packetsSinceAck = 0;
    std::optional<Milliseconds> m_ackAt;
};

} // namespace parlobox::rtmfp
