/*
 * Brings clients from TCP sockets and HTTP tunnels onto one path: each source yields a pipe,
 * accept wraps it in a chunk transport, and serve makes a ClientConnection of it. Other transports
 * enter at serve directly. The server owns the connections and deletes each one when it reports
 * that it has finished.
 */
#include "devserver/media/MediaServer.h"

#include "devserver/media/ClientConnection.h"
#include "platform/rtmp/ChunkTransport.h"
#include "platform/rtmp/SocketPipe.h"

#include <utility>

namespace parlobox::devserver {

MediaServer::MediaServer(Clock& clock)
    : m_clock(clock), m_tunnels(clock, [this](std::unique_ptr<rtmp::Pipe> pipe) { accept(std::move(pipe)); }) {
    connect(&m_listener, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting sockets, so the queue is emptied until it gives
        // null.
        while (QTcpSocket* socket = m_listener.nextPendingConnection())
            accept(std::make_unique<rtmp::SocketPipe>(socket));
    });
}

// Defined here because ClientConnection is only declared in the header, and destroying the vector
// needs the whole type.
MediaServer::~MediaServer() = default;

void MediaServer::addApplication(const QString& name, Application& application) {
    m_applications.insert(name, &application);
}

bool MediaServer::listen(const QHostAddress& address, quint16 port) {
    return m_listener.listen(address, port);
}

quint16 MediaServer::port() const {
    return m_listener.serverPort();
}

std::optional<QByteArray> MediaServer::tunnel(const QString& path, const QByteArray& body) {
    return m_tunnels.respond(path, body);
}

void MediaServer::dropConnections(const QString& application) {
    // Closing a connection only queues its finished signal, so the vector does not shrink during
    // this loop.
    for (const auto& connection : m_connections) {
        if (application.isEmpty() || connection->applicationName() == application)
            connection->close();
    }
}

void MediaServer::close() {
    m_listener.close();
    dropConnections();
}

void MediaServer::accept(std::unique_ptr<rtmp::Pipe> pipe) {
    serve(rtmp::TransportPtr(new rtmp::ChunkTransport(std::move(pipe), rtmp::Role::Server)));
}

void MediaServer::serve(rtmp::TransportPtr transport) {
    m_connections.push_back(std::make_unique<ClientConnection>(std::move(transport), m_applications, m_clock));
    const ClientConnection* connection = m_connections.back().get();
    // The pointer serves to find the entry; it stays the same when the vector moves its unique
    // pointers.
    connect(connection, &ClientConnection::finished, this, [this, connection] {
        std::erase_if(m_connections, [&](const auto& other) { return other.get() == connection; });
    });
}

} // namespace parlobox::devserver
