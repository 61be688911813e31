#pragma once

#include "devserver/http/HttpServer.h"
#include "platform/rtmp/Messages.h"
#include "platform/rtmp/Transport.h"
#include "platform/rtmp/TunnelServer.h"

#include <QTcpServer>

#include <memory>
#include <set>
#include <vector>

namespace parlobox {

/// An RTMP server that says only what the test tells it to, for the bytes and habits of servers that ours does not
/// share. It takes one client, over RTMP or RTMPT.
class ScriptedServer {
public:
    ScriptedServer();
    /// Over RTMPT, through an HTTP server of its own, when given the clock that its tunnel keeps time by.
    explicit ScriptedServer(Clock* tunnelClock);

    /// An address of it, for an application of that name.
    QString url(const QString& application = "test") const;
    /// Waits for the client that connects to url(), and accepts its connect.
    [[nodiscard]] bool accept();

    void send(const rtmp::Message& message);
    /// Hands over what was sent and ends the connection.
    void close();
    /// Sends onStatus with `code` on that stream.
    void tell(quint32 streamId, const char* code);
    /// Waits for the first command of that name that was not awaited before, and answers it with `result` unless that
    /// is undefined.
    std::optional<rtmp::Command> await(const QString& name, const Value& result = {});
    /// Waits for a message of that type.
    [[nodiscard]] bool hears(rtmp::MessageType type);

    /// All that the client has sent.
    std::vector<rtmp::Message> heard;

private:
    rtmp::TransportPtr listenTo(std::unique_ptr<rtmp::Pipe> pipe);

    QTcpServer m_listener;
    std::unique_ptr<devserver::HttpServer> m_http;
    std::unique_ptr<rtmp::TunnelServer> m_tunnels;
    /// A tunnel opened and listened to, which the next accept() takes.
    rtmp::TransportPtr m_tunnelled;
    rtmp::TransportPtr m_wire;
    /// The commands in `heard` that were awaited already.
    std::set<std::size_t> m_awaited;
};

} // namespace parlobox
