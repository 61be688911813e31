/*
 * Answers a client's tunnel requests and presents each tunnel as a Pipe to the accept callback.
 * The server's table and the pipe share a Session: the pipe's write() fills its outbox, and
 * replies to send and idle empty it. A session leaves the table through end(), when the client
 * closes or stops polling, or once our side has closed and its last bytes are fetched.
 */
#include "platform/rtmp/TunnelServer.h"

#include "platform/system/Clock.h"

#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <utility>

namespace parlobox::rtmp {

namespace {

constexpr Milliseconds ABANDONED_AFTER = 60s;
constexpr char POLL_SOON = 1;

} // namespace

/// Outlives its pipe until the client has fetched the last bytes.
struct TunnelServer::Session {
    explicit Session(Clock& clock) : expiry(clock) {}

    /// Null once our side has closed.
    QPointer<Pipe> pipe;
    QByteArray outbox;
    Timer expiry;
};

class TunnelServer::SessionPipe final : public Pipe {
public:
    explicit SessionPipe(std::shared_ptr<Session> session) : m_session(std::move(session)) { m_session->pipe = this; }

    void write(const QByteArray& bytes) override { m_session->outbox += bytes; }
    // The outbox stays, for the client's next poll to fetch.
    void close() override { m_session->pipe.clear(); }
    qint64 backlog() const override { return m_session->outbox.size(); }

private:
    std::shared_ptr<Session> m_session;
};

TunnelServer::TunnelServer(Clock& clock, Accept accept) : m_clock(clock), m_accept(std::move(accept)) {}

TunnelServer::~TunnelServer() {
    // A pipe can keep its session alive after the server is gone, and the timer's callback would
    // then call a dead server.
    for (const auto& [id, session] : m_sessions)
        session->expiry.stop();
}

std::optional<QByteArray> TunnelServer::respond(const QString& path, const QByteArray& body) {
    const QStringList segments = path.split('/', Qt::SkipEmptyParts);
    const QString verb = segments.value(0);
    const QString id = segments.value(1);
    if (verb == "open")
        return open();
    if (!m_sessions.contains(id) || (verb != "send" && verb != "idle" && verb != "close"))
        return std::nullopt;

    // This copy keeps the session alive while end() takes it out of the table.
    const std::shared_ptr<Session> session = m_sessions[id];
    if (verb == "close") {
        end(id, "the client closed the tunnel");
        return QByteArray(1, '\0');
    }
    if (!session->pipe && session->outbox.isEmpty()) {
        end(id, {});
        return std::nullopt;
    }
    keepAlive(id);
    // Received bytes are handed on before the outbox is taken, so an answer written at once
    // travels in this same reply.
    if (verb == "send" && session->pipe)
        emit session->pipe->received(body);
    return POLL_SOON + std::exchange(session->outbox, {});
}

QByteArray TunnelServer::open() {
    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    const auto session = m_sessions[id] = std::make_shared<Session>(m_clock);
    keepAlive(id);
    m_accept(std::make_unique<SessionPipe>(session));
    return id.toLatin1() + '\n';
}

void TunnelServer::keepAlive(const QString& id) {
    m_sessions[id]->expiry.startOnce(ABANDONED_AFTER, [this, id] { end(id, "the client stopped polling"); });
}

void TunnelServer::end(const QString& id, const QString& reason) {
    // The entry is gone before closed is emitted, so a receiver never finds a half-ended session
    // in the table.
    const std::shared_ptr<Session> session = m_sessions.extract(id).mapped();
    session->expiry.stop();
    if (session->pipe)
        emit session->pipe->closed(reason);
}

} // namespace parlobox::rtmp
