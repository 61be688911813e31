#pragma once

#include "platform/net/DirectStreams.h"
#include "platform/net/Watchdog.h"
#include "platform/rtmp/SharedObjectMessage.h"
#include "platform/rtmp/Transport.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace parlobox {

namespace rtmfp {
struct Identity;
}

/// One connect of a NetConnection, from the attempt to its end. Streams and shared objects belong to a link, so none of
/// them can leak into the connection's next life.
class ServerLink : public QObject {
    Q_OBJECT

public:
    ServerLink(Clock& clock, const QString& url, const List& args, rtmp::ObjectEncoding encoding,
               const rtmfp::Identity* identity = nullptr);

    /// Emits `ended` and nothing after it. The link deletes itself later, so this is safe inside its signals.
    void end();
    /// Reports the link as lost, for a reason that goes to the log.
    void fail(const QString& reason);

    bool isOpen() const { return m_state == State::Open; }
    bool hasEnded() const { return m_state == State::Ended; }
    QString nearID() const;
    qint64 backlog() const;

    /// Held back until the server has accepted us.
    void send(const rtmp::Message& message);
    void call(const QString& method, const List& args, Responder responder);
    void answer(const rtmp::Command& answer);

    /// Asks for a message stream; `created` is given its id, or 0 if the server refuses.
    void createStream(std::function<void(quint32)> created);
    void deleteStream(quint32 id);
    /// Passes the messages of stream `id` to `receiver`'s `received` signal. While a player is the only one, it also
    /// gets the media and data that some servers send on stream 0 for what it plays.
    void route(quint32 id, rtmp::Transport* receiver, bool plays);
    /// A channel for one NetStream: to the server, to a peer, or to those who subscribe directly. Null if impossible.
    rtmp::TransportPtr openChannel(const QString& peerID, bool plays);
    /// Who may subscribe directly; see DirectStreams.
    void setPeerAdmission(const DirectStreams::Admission& admission);
    void reviewPeers();

    void send(const rtmp::SharedObjectMessage& message);
    /// The server knows one use per name, however many objects share it here.
    int& sharedObjectUsers(const QString& name) { return m_sharedObjectUsers[name]; }

signals:
    void status(const parlobox::Value& info);
    /// The server turned the connect down; its owner ends the link.
    void refused(const parlobox::Value& info);
    /// The link failed or broke; its owner ends it.
    void lost();
    void called(const parlobox::rtmp::Command& call);
    void sharedObjectReceived(const parlobox::rtmp::SharedObjectMessage& message);
    void ended();

private:
    enum class State { Connecting, Open, Ended };

    void sendConnect(const QString& url, const List& args);
    void accept(const Value& info);
    void watch();
    void receive(const rtmp::Message& message);
    void deliver(const rtmp::Message& message);
    void dispatch(const rtmp::Command& command);
    void report(const Value& info);

    rtmp::ObjectEncoding m_encoding;
    QString m_host;
    rtmp::TransportPtr m_transport;
    State m_state = State::Connecting;
    Timer m_connectTimer;
    Watchdog m_watchdog;
    std::vector<rtmp::Message> m_held;
    rtmp::PendingCalls m_calls;
    QHash<quint32, rtmp::Transport*> m_routes;
    QSet<quint32> m_players;
    QHash<QString, int> m_sharedObjectUsers;
    DirectStreams* m_direct = nullptr;
};

} // namespace parlobox
