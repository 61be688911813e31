#include "platform/rtmfp/UdpEndpoint.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>

#include <algorithm>

namespace parlobox::rtmfp {

namespace {

/// A wall of videos arrives on this one port, also while the window is being painted.
constexpr int RECEIVE_BUFFER = 2 << 20;
/// A flood must not keep the event loop from everything else.
constexpr int MAX_DATAGRAMS_AT_ONCE = 256;

/// A socket for both protocols reports IPv4 senders in IPv6 form.
QHostAddress plain(const QHostAddress& host) {
    bool isIpv4 = false;
    const quint32 ipv4 = host.toIPv4Address(&isIpv4);
    return isIpv4 ? QHostAddress(ipv4) : host;
}

/// The benchmark's lossy link, read once: PARLOBOX_DATAGRAM_LOSS=0.1 loses a tenth of what is sent and received.
double lossFromEnvironment() {
    bool isNumber = false;
    const double share = qEnvironmentVariable("PARLOBOX_DATAGRAM_LOSS").toDouble(&isNumber);
    return isNumber ? std::clamp(share, 0.0, 1.0) : 0;
}

} // namespace

UdpEndpoint::UdpEndpoint(Clock& clock, Identity identity)
    : m_endpoint(
          clock, std::move(identity),
          [this](const QByteArray& datagram, const Address& to) {
              if (!isLost())
                  m_socket.writeDatagram(datagram, to.host, to.port);
          },
          m_keyWorker),
      m_loss(lossFromEnvironment()) {
    m_socket.setProxy(QNetworkProxy::NoProxy);
    QObject::connect(&m_socket, &QUdpSocket::readyRead, &m_socket, [this] { readDatagrams(); });
}

bool UdpEndpoint::bind(const QHostAddress& address, quint16 port) {
    if (!m_socket.bind(address, port, QUdpSocket::DontShareAddress))
        return false;
    m_socket.setSocketOption(QUdpSocket::ReceiveBufferSizeSocketOption, RECEIVE_BUFFER);
    return true;
}

std::vector<Address> UdpEndpoint::localAddresses() const {
    std::vector<Address> addresses;
    if (m_socket.localAddress().isLoopback())
        return addresses;
    for (const QHostAddress& host : QNetworkInterface::allAddresses()) {
        if (!host.isLoopback() && !host.isLinkLocal())
            addresses.push_back({host, port()});
    }
    return addresses;
}

void UdpEndpoint::readDatagrams() {
    for (int count = 0; count < MAX_DATAGRAMS_AT_ONCE && m_socket.hasPendingDatagrams(); ++count) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        if (isLost())
            continue;
        m_endpoint.receive(datagram.data(),
                           {plain(datagram.senderAddress()), static_cast<quint16>(datagram.senderPort())});
    }
}

bool UdpEndpoint::isLost() {
    return m_loss > 0 && m_random.fraction() < m_loss;
}

} // namespace parlobox::rtmfp
