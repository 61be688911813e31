#pragma once

#include "platform/rtmp/Calls.h"
#include "platform/rtmp/Message.h"
#include "platform/rtmp/StatusCodes.h"

#include <QHash>
#include <QObject>

namespace parlobox {

namespace rtmp {
struct Command;
}
namespace rtmfp {
struct Identity;
}

class Clock;
class ServerLink;
using rtmp::ObjectEncoding;
/// Who we are to peers. A peer id stays valid for as long as its identity is kept.
using PeerIdentity = std::shared_ptr<const rtmfp::Identity>;
/// Whether the client with this peer id may subscribe to our direct streams.
using PeerAdmission = std::function<bool(const QString& peerID)>;

/// A connection to one application of a media server. It can be connected again and again, and any handler may close,
/// reconnect or destroy it.
class NetConnection : public QObject {
    Q_OBJECT

public:
    using Method = std::function<Value(const List& args)>;

    explicit NetConnection(Clock& clock, ObjectEncoding encoding = ObjectEncoding::Amf3, QObject* parent = nullptr);
    /// Ends the connection without a status.
    ~NetConnection() override;

    /// Closes what was open, then connects over the transport that the scheme names. The outcome always comes later:
    /// Success, Failed (also for a bad address or a hanging attempt), or Rejected followed by Closed.
    void connect(const QString& url, const List& args = {});
    /// An open connection reports Closed before this returns; an attempt under way is dropped silently.
    void close();

    /// A call made while connecting is sent on success; one made while closed is dropped.
    void call(const QString& method, const List& args = {}, Responder responder = {});
    /// Lets the server call `name`. What the method returns is the call's result.
    void addMethod(const QString& name, Method method);

    bool connected() const;
    bool connecting() const { return m_link && !connected(); }
    /// The address last given to connect().
    QString uri() const { return m_uri; }
    /// Our peer id on a peer-to-peer connection, else empty.
    QString nearID() const;
    /// Later peer-to-peer connections show this peer id, so that one given out before still leads here. Without it,
    /// each connect() makes a new one.
    void setPeerIdentity(PeerIdentity identity) { m_peerIdentity = std::move(identity); }
    /// With a static key in each of `groups`, in that order; none stands for the usual ones.
    static PeerIdentity newPeerIdentity(const std::vector<quint64>& groups = {});
    /// Kept for later connects too. Without a rule, anybody who knows our peer id may subscribe; a client waits a
    /// few seconds for the rule to admit him before he is turned away.
    void setPeerAdmission(PeerAdmission admission);
    /// Asks the rule again about each subscriber, after whom it admits has changed.
    void reviewPeers();

signals:
    /// `info` holds `code` (see StatusCodes.h), `level`, and for a rejection the server's reason in `application`.
    void netStatus(const parlobox::Value& info);
    /// The server called a method that was never added.
    void asyncError(const QString& text);

private:
    friend class NetStream;
    friend class SharedObject;

    /// Whether the link had been open.
    bool endLink();
    void reportRefusal(const Value& info);
    void run(const rtmp::Command& call);

    Clock& m_clock;
    ObjectEncoding m_encoding;
    QString m_uri;
    QHash<QString, Method> m_methods;
    PeerIdentity m_peerIdentity;
    PeerAdmission m_peerAdmission;
    /// Null while closed.
    ServerLink* m_link = nullptr;
};

} // namespace parlobox
