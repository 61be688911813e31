/*
 * Plays the server's side of an RTMP connection under a test's control. Messages from the client
 * pile up in `heard` as they arrive, and await() and hears() search that record, so it doesn't
 * matter whether a message came before or after the question. accept() must succeed before
 * anything is sent, since it sets the wire that sending uses.
 */
#include "tests/support/net/ScriptedServer.h"

#include "platform/rtmp/ChunkTransport.h"
#include "platform/rtmp/SocketPipe.h"
#include "platform/rtmp/StatusCodes.h"
#include "tests/support/Testing.h"

namespace parlobox {

using namespace rtmp;

ScriptedServer::ScriptedServer() : ScriptedServer(nullptr) {}

ScriptedServer::ScriptedServer(Clock* tunnelClock) {
    if (!tunnelClock) {
        // On this path m_http stays null, by which url() later tells the plain server from the
        // tunnelled one.
        EXPECT_TRUE(m_listener.listen(QHostAddress::LocalHost));
        return;
    }
    // The client's first bytes come with the request after the one that opened the tunnel, perhaps before accept()
    // looks again, and a pipe that nobody listens to drops them: so it is listened to as soon as it is open.
    m_tunnels = std::make_unique<TunnelServer>(
        *tunnelClock, [this](std::unique_ptr<Pipe> pipe) { m_tunnelled = listenTo(std::move(pipe)); });
    m_http = std::make_unique<devserver::HttpServer>(*tunnelClock);
    m_http->route("/*", [this](const devserver::Request& request) {
        const auto reply = m_tunnels->respond(request.path, request.body.toByteArray());
        return reply ? devserver::Response::bytes(*reply, "application/x-fcs") : devserver::Response::error(404);
    });
    EXPECT_TRUE(m_http->listen());
}

QString ScriptedServer::url(const QString& application) const {
    return m_http ? QString("rtmpt://127.0.0.1:%1/%2").arg(m_http->port()).arg(application)
                  : QString("rtmp://127.0.0.1:%1/%2").arg(m_listener.serverPort()).arg(application);
}

TransportPtr ScriptedServer::listenTo(std::unique_ptr<Pipe> pipe) {
    TransportPtr wire(new ChunkTransport(std::move(pipe), Role::Server));
    QObject::connect(wire.get(), &Transport::received, [this](const Message& message) { heard.push_back(message); });
    return wire;
}

bool ScriptedServer::accept() {
    if (!waitUntil([&] { return m_tunnelled || m_listener.hasPendingConnections(); }))
        return false;
    // A socket keeps what came before it is read.
    m_wire = m_tunnelled ? std::move(m_tunnelled)
                         : listenTo(std::make_unique<SocketPipe>(m_listener.nextPendingConnection()));
    // Success means that the client's connect command came and was answered, not merely that a
    // socket opened.
    return await("connect", status::info(status::CONNECT_SUCCESS)).has_value();
}

void ScriptedServer::send(const Message& message) {
    m_wire->send(message);
}

void ScriptedServer::close() {
    m_wire->close();
}

void ScriptedServer::tell(quint32 streamId, const char* code) {
    Message message = statusMessage(status::info(code));
    message.streamId = streamId;
    send(message);
}

// Commands of other names are passed over but stay available: after awaiting "play", an earlier
// "createStream" can still be awaited. Two calls with the same name find two different commands,
// in the order of arrival. Without a match in time the result is empty and nothing is sent.
std::optional<Command> ScriptedServer::await(const QString& name, const Value& result) {
    std::optional<Command> found;
    const bool arrived = waitUntil([&] {
        // Each look starts from the beginning, and m_awaited holds positions in `heard`. Removing
        // or reordering messages there would make those positions point at the wrong commands.
        for (std::size_t index = 0; index < heard.size() && !found; ++index) {
            if (m_awaited.contains(index) || !isCommand(heard[index].type))
                continue;
            if (const Parsed<Command> command = parseCommand(heard[index]); command && command->name == name) {
                m_awaited.insert(index);
                found = *command;
            }
        }
        return found.has_value();
    });
    // The answer is built from the found command, so that it belongs to that very call.
    if (arrived && !result.isUndefined())
        send(toMessage(found->result(result)));
    return found;
}

// Nothing is used up here: a message that came long ago counts, and asking again succeeds at once.
bool ScriptedServer::hears(MessageType type) {
    return waitUntil([&] { return std::ranges::count(heard, type, &Message::type) > 0; });
}

} // namespace parlobox
