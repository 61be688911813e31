#pragma once

#include <QHostAddress>
#include <QStringList>

#include <list>
#include <memory>

namespace parlobox {
class Clock;
}
namespace parlobox::rtmp {
struct Command;
}
namespace parlobox::rtmfp {
struct Address;
struct InitiatorHello;
class Session;
class UdpEndpoint;
} // namespace parlobox::rtmfp

namespace parlobox::devserver {

/// The peer-to-peer service: introduces clients to each other by peer id. It carries no media, and takes any
/// developer key.
class Rendezvous {
public:
    explicit Rendezvous(Clock& clock);
    ~Rendezvous();

    /// Port 0 takes a free one.
    bool listen(const QHostAddress& address = QHostAddress::LocalHost, quint16 port = 0);
    quint16 port() const;

    /// The clients that can be introduced.
    QStringList peerIDs() const;
    /// Ends every client's connection.
    void dropConnections();

private:
    struct Client;

    void admit(const std::shared_ptr<rtmfp::Session>& session);
    void obey(Client& client, const rtmp::Command& command);
    void dismiss(const Client& client);
    void introduce(const rtmfp::InitiatorHello& hello, const rtmfp::Address& caller);

    Clock& m_clock;
    std::unique_ptr<rtmfp::UdpEndpoint> m_udp;
    std::list<Client> m_clients;
};

} // namespace parlobox::devserver
