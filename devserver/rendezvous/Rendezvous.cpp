/*
 * Lets RTMFP clients find each other by the fingerprint of their certificate. A session becomes a
 * client when its first flow is accepted as a link; over that link it sends connect and then
 * setPeerInfo with its addresses. From then on it is listed in peerIDs, and a hello from another
 * caller that asks for its fingerprint is passed to introduce. A closed link or a malformed
 * command removes the client again.
 */
#include "devserver/rendezvous/Rendezvous.h"

#include "platform/rtmfp/Link.h"
#include "platform/rtmfp/UdpEndpoint.h"
#include "platform/rtmp/Messages.h"
#include "platform/rtmp/StatusCodes.h"

namespace parlobox::devserver {

using namespace rtmfp;

namespace {

/// With the observed address, they have to fit into one packet.
constexpr std::size_t MAX_REPORTED_ADDRESSES = 16;

// Texts that are not addresses are skipped and do not count towards the limit; after 16 good ones
// the rest is ignored.
std::vector<Address> addressesIn(const List& texts) {
    std::vector<Address> addresses;
    for (const Value& text : texts) {
        if (const auto address = Address::fromString(text.toString());
            address && addresses.size() < MAX_REPORTED_ADDRESSES)
            addresses.push_back(*address);
    }
    return addresses;
}

} // namespace

struct Rendezvous::Client {
    SessionPtr session;
    rtmp::TransportPtr link;
    /// Known once the client has said that it is ready for callers.
    std::optional<std::vector<Address>> addresses;
};

Rendezvous::Rendezvous(Clock& clock)
    : m_clock(clock), m_udp(std::make_unique<UdpEndpoint>(clock, Identity::forService())) {
    m_udp->endpoint().onSession = std::bind_front(&Rendezvous::admit, this);
    m_udp->endpoint().onForeignHello = std::bind_front(&Rendezvous::introduce, this);
}

// Client and UdpEndpoint are only declared in the header, so the destructor has to stand where
// both are complete. The clients go before the endpoint, as members are destroyed in reverse
// order.
Rendezvous::~Rendezvous() = default;

bool Rendezvous::listen(const QHostAddress& address, quint16 port) {
    return m_udp->bind(address, port);
}

quint16 Rendezvous::port() const {
    return m_udp->port();
}

QStringList Rendezvous::peerIDs() const {
    QStringList ids;
    for (const Client& client : m_clients) {
        // A client whose list turned out empty is still ready; only one that has sent no
        // setPeerInfo is left out.
        if (client.addresses)
            ids << client.session->farCertificate().fingerprint.toHex();
    }
    return ids;
}

void Rendezvous::dropConnections() {
    // Each dismiss takes the front out of the list, so a loop with an iterator would lose its
    // place.
    while (!m_clients.empty())
        dismiss(m_clients.front());
}

void Rendezvous::admit(const SessionPtr& session) {
    // The handler is stored in the session itself, so a strong pointer in it would keep the
    // session alive for ever.
    session->onFlow = [this, weak = std::weak_ptr(session)](const std::shared_ptr<ReceiveFlow>& control) {
        rtmp::TransportPtr link = Link::accept(m_clock, weak.lock(), control);
        if (!link)
            return;
        // The handlers below hold a reference to this entry. A std::list keeps it in place while
        // other clients come and go; a vector would not.
        Client& client = m_clients.emplace_back(Client{weak.lock(), std::move(link)});
        // A peer id stands for one connection.
        client.session->onFlow = {};
        QObject::connect(client.link.get(), &rtmp::Transport::closed, [this, &client] { dismiss(client); });
        QObject::connect(client.link.get(), &rtmp::Transport::received, [this, &client](const rtmp::Message& message) {
            if (!isCommand(message.type))
                return;
            const auto command = parseCommand(message);
            command ? obey(client, *command) : dismiss(client);
        });
    };
}

// A later setPeerInfo replaces the whole list of addresses and gets no answer. Other commands get
// an error only if they carry a transaction and are not answers themselves.
void Rendezvous::obey(Client& client, const rtmp::Command& command) {
    if (command.name == "connect")
        client.link->send(toMessage(command.result(status::info(status::CONNECT_SUCCESS))));
    else if (command.name == "setPeerInfo")
        client.addresses = addressesIn(command.args);
    else if (command.transaction != 0 && !command.isAnswer())
        client.link->send(toMessage(command.noSuchMethod()));
}

void Rendezvous::dismiss(const Client& client) {
    client.session->close();
    // Compares addresses, so the argument must be the entry in the list and not a copy.
    m_clients.remove_if([&](const Client& other) { return &other == &client; });
}

void Rendezvous::introduce(const InitiatorHello& hello, const Address& caller) {
    const auto wanted = wantedFingerprint(hello.discriminator);
    // The loop does not stop at the first match: a peer with several ready connections under one
    // certificate is introduced through each.
    for (const Client& client : m_clients) {
        if (client.addresses && client.session->farCertificate().fingerprint == wanted)
            m_udp->endpoint().introduce(hello, caller, *client.session, *client.addresses);
    }
}

} // namespace parlobox::devserver
