#include "platform/rtmfp/UdpEndpoint.h"

#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QNetworkProxy>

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

} // namespace

UdpEndpoint::UdpEndpoint(Clock& clock, Identity identity)
    : m_endpoint(
          clock, std::move(identity),
          [this](const QByteArray& datagram, const Address& to) { m_socket.writeDatagram(datagram, to.host, to.port); },
          m_keyWorker) {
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
        m_endpoint.receive(datagram.data(),
                           {plain(datagram.senderAddress()), static_cast<quint16>(datagram.senderPort())});
    }
}

} // namespace parlobox::rtmfp
