#pragma once

#include "platform/rtmp/Pipe.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace parlobox {
class Clock;
}

namespace parlobox::rtmp {

/// The server's end of RTMPT, for mounting on any HTTP server.
class TunnelServer {
public:
    using Accept = std::function<void(std::unique_ptr<Pipe>)>;

    /// `accept` is given the pipe of each new session.
    TunnelServer(Clock& clock, Accept accept);
    ~TunnelServer();

    /// The body of the answer to one POST; none for an unknown path or session.
    std::optional<QByteArray> respond(const QString& path, const QByteArray& body);

private:
    struct Session;
    class SessionPipe;

    QByteArray open();
    void keepAlive(const QString& id);
    void end(const QString& id, const QString& reason);

    Clock& m_clock;
    Accept m_accept;
    std::map<QString, std::shared_ptr<Session>> m_sessions;
};

} // namespace parlobox::rtmp
