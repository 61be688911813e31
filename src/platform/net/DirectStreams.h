#pragma once

#include "platform/rtmp/LiveStreams.h"
#include "platform/rtmp/Transport.h"

#include <list>

namespace parlobox {

class Clock;

/// The streams of a peer-to-peer connection that pass no server. To its subscribers a publishing client is a small live
/// server, so they stay subscribed while it publishes anew.
class DirectStreams : public QObject {
    Q_OBJECT

public:
    /// Whether the client with this peer id may subscribe.
    using Admission = std::function<bool(const QString& peerID)>;

    DirectStreams(Clock& clock, rtmp::Transport& transport, QObject* parent);
    ~DirectStreams() override;

    /// A channel on which we publish to our subscribers.
    rtmp::TransportPtr openPublisher();
    /// A channel to the peer; null if the transport knows no peers.
    rtmp::TransportPtr openSubscriber(const QString& peerID);
    /// Sends our subscribers away.
    void close();

    /// Without a rule, anybody who knows our peer id may subscribe.
    void setAdmission(Admission admission);
    /// Asks the rule again about every subscriber: those it now refuses are sent away, and those waiting for it are
    /// served once it admits them.
    void review();

signals:
    /// The NetStream.Connect codes.
    void status(const parlobox::Value& info);

private:
    struct Subscriber;

    void admitWaiting();
    bool admits(const QString& peerID) const;
    void take(Subscriber& subscriber, const rtmp::Message& message);
    void admit(Subscriber& subscriber);
    /// False if the subscriber was sent away.
    bool serve(Subscriber& subscriber, const rtmp::Message& message);
    void refuse(const Subscriber& subscriber, const char* why);
    void dismiss(const Subscriber& subscriber);
    void report(const Object& info);

    Clock& m_clock;
    rtmp::Transport& m_transport;
    rtmp::LiveStreams m_streams;
    std::list<Subscriber> m_subscribers;
    Admission m_admission;
};

} // namespace parlobox
