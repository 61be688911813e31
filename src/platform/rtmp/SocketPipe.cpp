#include "platform/rtmp/SocketPipe.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <chrono>
#include <utility>

namespace parlobox::rtmp {

namespace {

constexpr std::chrono::seconds LINGER_TIME{10};
constexpr int KERNEL_UNSENT_BYTES = 32 * 1024;

/// Ends our direction and waits for the other side to end its own. Closing outright would answer its next bytes with a
/// reset, which can cost it our last messages.
void linger(QTcpSocket* socket) {
    const auto finish = [socket] {
        if (socket->bytesToWrite() == 0)
            ::shutdown(static_cast<int>(socket->socketDescriptor()), SHUT_WR);
    };
    socket->setParent(QCoreApplication::instance());
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, finish);
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(LINGER_TIME, socket, &QObject::deleteLater);
    finish();
}

} // namespace

SocketPipe::SocketPipe(const QString& host, quint16 port) : SocketPipe(new QTcpSocket) {
    connect(m_socket, &QTcpSocket::connected, this, &SocketPipe::tune);
    m_socket->connectToHost(host, port);
}

SocketPipe::SocketPipe(QTcpSocket* socket) : m_socket(socket) {
    m_socket->setParent(this);
    connect(m_socket, &QTcpSocket::readyRead, this, &SocketPipe::read);
    // Queued, because a socket reports some errors from inside a write.
    const auto report = [this] {
        if (m_socket)
            emit closed(m_socket->errorString());
    };
    connect(m_socket, &QTcpSocket::errorOccurred, this, report, Qt::QueuedConnection);
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        tune();
    if (m_socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &SocketPipe::read, Qt::QueuedConnection);
}

void SocketPipe::write(const QByteArray& bytes) {
    if (!m_socket || m_socket->state() == QAbstractSocket::UnconnectedState)
        return;
    m_socket->write(bytes);
    if (m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->flush();
}

void SocketPipe::close() {
    QTcpSocket* socket = std::exchange(m_socket, nullptr);
    if (!socket)
        return;
    socket->disconnect(this);
    if (socket->state() == QAbstractSocket::ConnectedState)
        linger(socket);
    else
        socket->abort();
}

qint64 SocketPipe::backlog() const {
    return m_socket ? m_socket->bytesToWrite() : 0;
}

void SocketPipe::tune() {
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Left alone, the kernel would hide many seconds of video from backlog().
    ::setsockopt(static_cast<int>(m_socket->socketDescriptor()), IPPROTO_TCP, TCP_NOTSENT_LOWAT, &KERNEL_UNSENT_BYTES,
                 sizeof KERNEL_UNSENT_BYTES);
}

void SocketPipe::read() {
    if (m_socket)
        emit received(m_socket->readAll());
}

} // namespace parlobox::rtmp
