#pragma once

#include "platform/rtmfp/Endpoint.h"
#include "platform/system/Random.h"

#include <QUdpSocket>

namespace parlobox::rtmfp {

/// An endpoint on a UDP port.
class UdpEndpoint {
public:
    UdpEndpoint(Clock& clock, Identity identity);

    /// Port 0 takes a free one.
    bool bind(const QHostAddress& address, quint16 port = 0);
    quint16 port() const { return m_socket.localPort(); }
    /// Where others on this machine's networks can reach the port.
    std::vector<Address> localAddresses() const;

    Endpoint& endpoint() { return m_endpoint; }

private:
    void readDatagrams();
    bool isLost();

    QUdpSocket m_socket;
    KeyWorker m_keyWorker;
    Endpoint m_endpoint;
    /// A share of datagrams thrown away each way, for measuring a lossy network; 0 unless asked for.
    const double m_loss;
    Random m_random{1};
};

} // namespace parlobox::rtmfp
