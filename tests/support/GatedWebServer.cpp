/*
 * Answers requests on loopback from a map of fixed bodies and holds every body at one common gate.
 * A request's path is noted and its headers go out at once, while its body is queued as a Reply.
 * Moving the gate and answering a new request both end in the same sending loop.
 */
#include "tests/support/GatedWebServer.h"

#include <algorithm>

namespace parlobox {

GatedWebServer::GatedWebServer() {
    m_listener.listen(QHostAddress::LocalHost);
    QObject::connect(&m_listener, &QTcpServer::newConnection, &m_listener, [this] {
        while (QTcpSocket* socket = m_listener.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
    });
}

QString GatedWebServer::serve(const QString& path, const QByteArray& body, const QByteArray& type) {
    m_files.insert(path, {body, type});
    return url(path);
}

QString GatedWebServer::url(const QString& path) const {
    return "http://127.0.0.1:" + QString::number(m_listener.serverPort()) + path;
}

void GatedWebServer::sendUpTo(qsizetype bytes) {
    m_gate = bytes;
    for (Reply& reply : m_replies) {
        const qsizetype end = std::min(m_gate, reply.body.size());
        // Raising the gate from 100 to 250 writes bytes 100 to 249. A lower gate writes nothing
        // and takes nothing back.
        if (reply.socket && end > reply.sent)
            reply.sent += reply.socket->write(reply.body.sliced(reply.sent, end - reply.sent));
    }
}

void GatedWebServer::dropConnections() {
    for (const Reply& reply : std::exchange(m_replies, {}))
        if (reply.socket)
            reply.socket->abort();
}

void GatedWebServer::answer(QTcpSocket* socket) {
    // Peeking leaves an incomplete request in the buffer until more of it arrives.
    if (!socket->peek(socket->bytesAvailable()).endsWith("\r\n\r\n"))
        return;
    // "GET /a?x=1 HTTP/1.1" gives "/a", so a query never affects which file is found.
    const QString path = QString::fromLatin1(socket->readAll()).section(' ', 1, 1).section('?', 0, 0);
    m_requestedPaths.append(path);
    const auto [body, type] = m_files.value(path, {"Not found", "text/plain"});
    const QByteArray status = m_files.contains(path) ? "200 OK" : "404 Not Found";
    socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type +
                  "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n");
    m_replies.push_back({socket, body});
    sendUpTo(m_gate);
}

} // namespace parlobox
