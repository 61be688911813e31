#pragma once

#include "platform/rtmfp/Link.h"

#include <QUrl>

#include <deque>

namespace parlobox::rtmfp {

class UdpEndpoint;

/// A client's link to the service at an "rtmfp://" address. It has a peer id of its own, by which the service
/// introduces it to other clients, and it makes and takes the links to those.
///
/// The address holds the developer key, so no text that leaves this class repeats it.
class ServiceLink final : public Link {
public:
    ServiceLink(Clock& clock, const QUrl& url, Identity identity = Identity::forPeer());
    ~ServiceLink() override;

    /// Ends the links to all peers too.
    void close() override;

    QString nearID() const override { return m_nearID; }
    rtmp::TransportPtr connectPeer(const QString& peerID) override;
    rtmp::TransportPtr takePeer() override;
    QString connectAdvice() const override;

private:
    void callService(const QList<QHostAddress>& hosts);
    void acceptPeers(const SessionPtr& session);
    void deliver(const rtmp::Message& message) override;
    void sendPeerInfo();

    Clock& m_clock;
    QUrl m_url;
    QString m_nearID;
    std::unique_ptr<UdpEndpoint> m_udp;
    SessionPtr m_service;
    bool m_announced = false;
    std::optional<Milliseconds> m_peerKeepAlive;
    std::deque<rtmp::TransportPtr> m_waitingPeers;
};

} // namespace parlobox::rtmfp
