#pragma once

#include "platform/rtmp/LiveStreams.h"
#include "platform/rtmp/Transport.h"

#include <list>

namespace parlobox {

/// The streams of a peer-to-peer connection that pass no server. To its subscribers a publishing client is a small live
/// server, so they stay subscribed while it publishes anew.
class DirectStreams : public QObject {
    Q_OBJECT

public:
    DirectStreams(rtmp::Transport& transport, QObject* parent);
    ~DirectStreams() override;

    /// A channel on which we publish to our subscribers.
    rtmp::TransportPtr openPublisher();
    /// A channel to the peer; null if the transport knows no peers.
    rtmp::TransportPtr openSubscriber(const QString& peerID);
    /// Sends our subscribers away.
    void close();

signals:
    /// The NetStream.Connect codes.
    void status(const parlobox::Value& info);

private:
    struct Subscriber;

    void admitWaiting();
    void serve(Subscriber& subscriber, const rtmp::Message& message);
    void dismiss(const Subscriber& subscriber);
    void report(const Object& info);

    rtmp::Transport& m_transport;
    rtmp::LiveStreams m_streams;
    std::list<Subscriber> m_subscribers;
};

} // namespace parlobox
