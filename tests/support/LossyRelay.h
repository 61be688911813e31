#pragma once

#include "platform/system/Random.h"

#include <QUdpSocket>

#include <map>

namespace parlobox {

/// A bad network between UDP ports on the loopback address.
///
/// Every party that sends through it is seen by the others under a stand-in port of the relay. So when clients reach a
/// rendezvous service by its stand-in, the addresses that it hands out lead through the relay too.
class LossyRelay {
public:
    struct Faults {
        double lost = 0.05;
        /// The share of datagrams that arrive after the next one to the same party.
        double reordered = 0.05;
    };
    struct Counts {
        int lost = 0;
        int reordered = 0;
    };

    void setFaults(const Faults& faults) { m_faults = faults; }
    /// The port under which the party at `realPort` is reached through the relay.
    quint16 standInFor(quint16 realPort) { return partyAt(realPort).standIn.localPort(); }

    /// Sends every other party that it knows datagrams of random bytes, as if they came from the party at `realPort`.
    void feedGarbage(quint16 realPort, int datagrams = 8);

    const Counts& counts() const { return m_counts; }
    /// What was sent to the party at `realPort`, lost or not.
    qint64 bytesTo(quint16 realPort) { return partyAt(realPort).bytes; }

private:
    struct Party {
        QUdpSocket standIn;
        qint64 bytes = 0;
        QByteArray heldBack;
        quint16 heldFrom = 0;
    };

    Party& partyAt(quint16 realPort);
    void forward(const QByteArray& datagram, quint16 from, quint16 to);

    Faults m_faults;
    Counts m_counts;
    Random m_random{1};
    std::map<quint16, Party> m_parties;
};

} // namespace parlobox
