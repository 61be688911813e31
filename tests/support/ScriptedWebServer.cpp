/*
 * Speaks just enough HTTP on loopback to hand a test's bytes to a client. Each accepted socket
 * feeds read(), which waits for a whole request, notes its path, sends what the script returns and
 * closes. It all runs in slots, so the event loop must turn for an answer to go out.
 */
#include "tests/support/ScriptedWebServer.h"

#include <QTcpSocket>

#include <utility>

namespace parlobox {

ScriptedWebServer::ScriptedWebServer(Script script) : m_script(std::move(script)) {
    if (!m_listener.listen(QHostAddress::LocalHost, 0))
        qFatal("The scripted web server found no free port");
    QObject::connect(&m_listener, &QTcpServer::newConnection, &m_listener, [this] {
        while (QTcpSocket* socket = m_listener.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(*socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

QByteArray ScriptedWebServer::reply(int status, const QByteArray& body) {
    return "HTTP/1.1 " + QByteArray::number(status) +
           " Scripted\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// Closing with part of a request unread would reset the connection, and the answer could be lost.
void ScriptedWebServer::read(QTcpSocket& socket) {
    // Peeking leaves the bytes in place, so a request that arrives in pieces is looked at from its
    // start each time.
    const QByteArray received = socket.peek(socket.bytesAvailable());
    const qsizetype headEnd = received.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    qsizetype length = 0;
    for (const QByteArray& line : received.left(headEnd).split('\n'))
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
    // The 4 is the blank line: with headEnd at 60 and a length of 10, nothing is answered before
    // 74 bytes are in.
    if (received.size() < headEnd + 4 + length)
        return;
    socket.readAll();
    const QString path = QString::fromLatin1(received.left(received.indexOf('\n'))).section(' ', 1, 1);
    m_requestedPaths.append(path);
    socket.write(m_script(path));
    socket.disconnectFromHost();
}

} // namespace parlobox
