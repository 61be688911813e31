#pragma once

#include "platform/rtmfp/Endpoint.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Testing.h"

namespace parlobox::rtmfp {

/// Endpoints on a simulated network, in simulated time.
class Network : public testing::Test {
protected:
    struct Datagram {
        QByteArray bytes;
        Address from;
        Address to;
    };

    /// An endpoint that takes every flow and keeps what arrives.
    struct Node {
        Address address;
        std::vector<SessionPtr> sessions;
        /// How its own calls ended.
        std::vector<SessionPtr> outcomes;
        /// Its session with the service that it entered.
        SessionPtr service;
        std::vector<std::shared_ptr<ReceiveFlow>> flows;
        std::vector<QByteArray> messages;
        int endedFlows = 0;
        /// Each its own, as each client has.
        std::unique_ptr<KeyWorker> keyWorker = std::make_unique<KeyWorker>();
        std::unique_ptr<Endpoint> endpoint;
    };

    static constexpr Milliseconds LATENCY = 10ms;
    static constexpr Milliseconds PATIENCE = 95s;

    ~Network() override;

    Node& add(Identity identity = Identity::forPeer({2}));
    /// Starts to call `callee` by its peer id.
    void call(Node& caller, const Node& callee, const Address& at);
    /// Calls and waits for the session; null if there is none.
    SessionPtr connect(Node& caller, const Node& callee);
    /// Lets a service introduce callers to the members that they ask for.
    void introduceMembers(Node& service);
    /// Starts to call a service by its address, as a client does that enters a room.
    void startEntering(Node& client, const Node& service);
    void enter(Node& client, const Node& service);
    void deliver(const Datagram& datagram);
    /// Moves time, and the event loop with it. Keys are agreed as if at no cost.
    void run(Milliseconds span);

    ManualClock clock;
    /// Sees every datagram, may change it, and says how long it takes; nothing means that it is lost.
    std::function<std::optional<Milliseconds>(Datagram&)> path;
    std::vector<Datagram> sent;

private:
    void carry(Datagram datagram);
    void settle();

    QObject m_inTransit;
    std::list<Node> m_nodes;
};

} // namespace parlobox::rtmfp
