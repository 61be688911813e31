#pragma once

#include "platform/rtmp/Message.h"

#include <QObject>

#include <memory>

namespace parlobox::rtmp {

class Transport;

/// Closes a transport and deletes it later, so that its owner may drop it from inside one of its signals.
struct TransportCloser {
    void operator()(Transport* transport) const;
};
using TransportPtr = std::unique_ptr<Transport, TransportCloser>;

/// Carries messages to and from one other party, in order within each stream, though over RTMFP sound, video and
/// the rest can overtake each other. It starts connecting when it is made, keeps what is sent meanwhile, and never
/// emits from inside one of its own functions.
class Transport : public QObject {
    Q_OBJECT

public:
    virtual void send(const Message& message) = 0;
    /// Hands over what was sent so far and ends the link. No signal follows.
    virtual void close() = 0;
    /// Bytes that were sent but have not left yet.
    virtual qint64 backlog() const = 0;

    /// Our own id among peers; empty where the protocol has no peers.
    virtual QString nearID() const { return {}; }
    /// The other client's peer id, on a link straight to it; otherwise empty.
    virtual QString farID() const { return {}; }
    /// A link straight to another client, for one subscription; null where the protocol has no peers.
    virtual TransportPtr connectPeer(const QString& /*peerID*/) { return {}; }
    /// The next link that another client has opened to us, or null.
    virtual TransportPtr takePeer() { return {}; }
    /// What the user might try when the connect fails, where the transport knows more than that; otherwise empty.
    virtual QString connectAdvice() const { return {}; }

signals:
    void received(const parlobox::rtmp::Message& message);
    /// The link could not be made, broke, or was ended by the other party.
    void closed(const QString& reason);
    void peerWaiting();
};

inline void TransportCloser::operator()(Transport* transport) const {
    transport->disconnect();
    transport->close();
    transport->deleteLater();
}

} // namespace parlobox::rtmp
