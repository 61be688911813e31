/*
 * Connects endpoints in one process through a network whose time moves only when a test runs it.
 * Whatever an endpoint sends is recorded, offered to the test's path function, and delivered by
 * the clock unless it is lost. Running time also finishes the pending key agreements and handles
 * the events they post. Nodes stay in a list, since callbacks hold references to them while more
 * are added.
 */
#include "Network.h"

#include <QCoreApplication>

namespace parlobox::rtmfp {

Network::~Network() {
    // The function often refers to locals of the test body, which are gone by now. It is cleared
    // before the nodes are destroyed, so that a datagram sent during their destruction cannot call
    // it.
    path = {};
}

Network::Node& Network::add(Identity identity) {
    Node& node = m_nodes.emplace_back();
    // All nodes share one host and differ by port: the first has port 1, the second port 2.
    node.address = {QHostAddress("192.0.2.1"), static_cast<quint16>(m_nodes.size())};
    // The sender's address is read at each send, so a test can move a node by changing it.
    node.endpoint = std::make_unique<Endpoint>(
        clock, std::move(identity), [this, &node](auto& bytes, auto& to) { carry({bytes, node.address, to}); },
        *node.keyWorker);
    node.endpoint->onSession = [&node](const SessionPtr& session) {
        node.sessions.push_back(session);
        session->onFlow = [&node](const std::shared_ptr<ReceiveFlow>& flow) {
            node.flows.push_back(flow);
            flow->onMessage = [&node](const QByteArray& message) { node.messages.push_back(message); };
            flow->onEnded = [&node] { ++node.endedFlows; };
        };
    };
    return node;
}

void Network::call(Node& caller, const Node& callee, const Address& at) {
    caller.endpoint->connect(peerDiscriminator(callee.endpoint->certificate().fingerprint), {at}, PATIENCE,
                             [&caller](const SessionPtr& session) { caller.outcomes.push_back(session); });
}

SessionPtr Network::connect(Node& caller, const Node& callee) {
    caller.outcomes.clear();
    call(caller, callee, callee.address);
    while (caller.outcomes.empty())
        run(100ms);
    return caller.outcomes.front();
}

void Network::introduceMembers(Node& service) {
    service.endpoint->onForeignHello = [&service](const InitiatorHello& hello, const Address& caller) {
        for (const SessionPtr& session : service.sessions) {
            // Closed sessions stay in the list, so they have to be passed over here.
            if (session->isOpen() && session->farCertificate().fingerprint == wantedFingerprint(hello.discriminator))
                service.endpoint->introduce(hello, caller, *session, {});
        }
    };
}

void Network::startEntering(Node& client, const Node& service) {
    client.endpoint->connect(serviceDiscriminator("rtmfp://service/app"), {service.address}, PATIENCE,
                             [&client](const SessionPtr& session) { client.service = session; });
}

void Network::enter(Node& client, const Node& service) {
    startEntering(client, service);
    for (Milliseconds waited{}; !client.service && waited < PATIENCE; waited += 100ms)
        run(100ms);
}

void Network::deliver(const Datagram& datagram) {
    for (Node& node : m_nodes) {
        // A test may have reset the endpoint while its node remains. A datagram to an address that
        // no node has vanishes.
        if (node.endpoint && node.address == datagram.to)
            node.endpoint->receive(datagram.bytes, datagram.from);
    }
}

void Network::run(Milliseconds span) {
    // Agreements begun before this call end at the present time, which is why even a run of 0 ms
    // has an effect.
    settle();
    clock.advance(span, [this] { settle(); });
}

/// The agreements that the last datagrams started end in the same instant.
void Network::settle() {
    for (const Node& node : m_nodes)
        node.keyWorker->waitUntilIdle();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
}

void Network::carry(Datagram datagram) {
    // Recorded before the path function sees it, so `sent` keeps the original, and its size
    // already counts this datagram.
    sent.push_back(datagram);
    if (const auto delay = path ? path(datagram) : LATENCY)
        clock.after(*delay, &m_inTransit, [this, datagram] { deliver(datagram); });
}

} // namespace parlobox::rtmfp
