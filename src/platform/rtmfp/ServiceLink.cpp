#include "platform/rtmfp/ServiceLink.h"

#include "platform/rtmfp/UdpEndpoint.h"
#include "platform/rtmp/Messages.h"

#include <QHostInfo>
#include <QPointer>

#include <algorithm>

namespace parlobox::rtmfp {

namespace {

constexpr quint16 DEFAULT_PORT = 1935;
constexpr Milliseconds SERVICE_PATIENCE = 30s;
/// Nobody asks a second time for a peer's stream, so this waits longer.
constexpr Milliseconds PEER_PATIENCE = 95s;
constexpr std::size_t MAX_WAITING_PEERS = 256;

constexpr quint16 SET_KEEP_ALIVE_EVENT = 41;
constexpr Milliseconds MIN_KEEP_ALIVE = 5s;
constexpr Milliseconds MAX_KEEP_ALIVE = 60s;

/// A service on this machine has its clients there too, so the port stays closed to the network.
QHostAddress localAddressFor(const QList<QHostAddress>& hosts) {
    if (!std::ranges::all_of(hosts, &QHostAddress::isLoopback))
        return QHostAddress::Any;
    const bool anyIpv4 = std::ranges::count(hosts, QAbstractSocket::IPv4Protocol, &QHostAddress::protocol) > 0;
    return anyIpv4 ? QHostAddress::LocalHost : QHostAddress::LocalHostIPv6;
}

bool isResult(const rtmp::Message& message) {
    if (!isCommand(message.type))
        return false;
    const auto command = parseCommand(message);
    return command && command->name == "_result";
}

Milliseconds readPeriod(Reader& in) {
    return std::clamp(Milliseconds(in.u32()), MIN_KEEP_ALIVE, MAX_KEEP_ALIVE);
}

} // namespace

ServiceLink::ServiceLink(Clock& clock, const QUrl& url, Identity identity)
    : Link(clock, CONNECTION_STREAM),
      m_clock(clock),
      m_url(url),
      m_nearID(identity.certificate.fingerprint.toHex()),
      m_udp(std::make_unique<UdpEndpoint>(clock, std::move(identity))) {
    m_udp->endpoint().onSession = [this](const SessionPtr& session) { acceptPeers(session); };
    if (const QHostAddress host(url.host()); !host.isNull())
        callService({host});
    else
        QHostInfo::lookupHost(url.host(), this, [this](const QHostInfo& info) { callService(info.addresses()); });
}

ServiceLink::~ServiceLink() {
    close();
}

void ServiceLink::close() {
    Link::close();
    m_waitingPeers.clear();
    m_udp.reset();
}

rtmp::TransportPtr ServiceLink::connectPeer(const QString& peerID) {
    auto* link = new Link(m_clock, DIRECT_STREAM);
    const QByteArray fingerprint = QByteArray::fromHex(peerID.toLatin1());
    const auto open = [link = QPointer(link)](const SessionPtr& session) {
        if (link)
            link->open(session);
    };
    if (m_udp && m_service && fingerprint.size() == FINGERPRINT_SIZE && fingerprint.toHex() != m_nearID)
        m_udp->endpoint().connect(peerDiscriminator(fingerprint), {m_service->farAddress()}, PEER_PATIENCE, open);
    else
        open(nullptr);
    return rtmp::TransportPtr(link);
}

rtmp::TransportPtr ServiceLink::takePeer() {
    if (m_waitingPeers.empty())
        return nullptr;
    rtmp::TransportPtr link = std::move(m_waitingPeers.front());
    m_waitingPeers.pop_front();
    return link;
}

// A Flash-era service may answer in group 2 and then read our certificate as if it held that key alone, which gives it
// other session keys: it never answers the connect, and only a build whose peer id has that one key reaches it.
QString ServiceLink::connectAdvice() const {
    const auto group = m_service ? m_service->followedGroup() : std::nullopt;
    if (!group)
        return {};
    return QString("the service answered in Diffie-Hellman group %1; a service that reads only one key of a peer id "
                   "connects to a client built with -DPARLOBOX_RTMFP_GROUPS=%1")
        .arg(*group);
}

void ServiceLink::callService(const QList<QHostAddress>& hosts) {
    if (hosts.isEmpty())
        return fail("host not found");
    if (!m_udp || !m_udp->bind(localAddressFor(hosts)))
        return fail("no UDP port");
    std::vector<Address> addresses;
    for (const QHostAddress& host : hosts)
        addresses.push_back({host, static_cast<quint16>(m_url.port(DEFAULT_PORT))});
    m_udp->endpoint().connect(serviceDiscriminator(m_url.toEncoded(QUrl::RemoveUserInfo | QUrl::RemoveFragment)),
                              addresses, SERVICE_PATIENCE,
                              [this](const SessionPtr& session) { open(m_service = session); });
}

void ServiceLink::acceptPeers(const SessionPtr& session) {
    if (m_peerKeepAlive)
        session->setKeepAlive(*m_peerKeepAlive);
    session->onFlow = [this, weak = std::weak_ptr(session)](const std::shared_ptr<ReceiveFlow>& control) {
        if (weak.lock() == m_service || m_waitingPeers.size() >= MAX_WAITING_PEERS)
            return;
        if (rtmp::TransportPtr link = accept(m_clock, weak.lock(), control)) {
            m_waitingPeers.push_back(std::move(link));
            later([this] { emit peerWaiting(); });
        }
    };
}

void ServiceLink::deliver(const rtmp::Message& message) {
    Reader event(message.body);
    if (message.type == rtmp::MessageType::UserControl && event.u16() == SET_KEEP_ALIVE_EVENT) {
        m_service->setKeepAlive(readPeriod(event));
        m_peerKeepAlive = readPeriod(event);
        return;
    }
    // The first result is that of "connect". From then on others may learn our id, so we must be ready for them.
    if (!m_announced && isResult(message))
        sendPeerInfo();
    Link::deliver(message);
}

void ServiceLink::sendPeerInfo() {
    m_announced = true;
    rtmp::Command command{.name = "setPeerInfo"};
    for (const Address& address : m_udp->localAddresses())
        command.args.push_back(address.toString());
    send(toMessage(command));
}

} // namespace parlobox::rtmfp
