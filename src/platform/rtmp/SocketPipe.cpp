#include "platform/rtmp/SocketPipe.h"

#include <QCoreApplication>
#include <QPointer>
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
/// A busy connection, such as one that plays a wall of streams, brings a packet every half millisecond. Reading them
/// together, at most so often, spares hundreds of wake-ups a second. It delays little: a stream's pictures come
/// 66 ms apart on a wall, and are shown at the next of the presenter's ticks, 25 ms apart. Any other connection is
/// read at once.
constexpr std::chrono::milliseconds READ_INTERVAL{24};
/// A connection that brought this much in the last such period is busy: a wall of many streams, not a few cameras.
constexpr std::chrono::milliseconds BUSY_PERIOD{100};
constexpr qint64 BUSY_BYTES = 64 * 1024;
constexpr qsizetype READ_BYTES = 64 * 1024;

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
    // Unbuffered, the socket stops watching for more while what came is unread, so a read that is held back is
    // no wake-up either.
    m_socket->connectToHost(host, port, QIODevice::ReadWrite | QIODevice::Unbuffered);
}

SocketPipe::SocketPipe(QTcpSocket* socket) : m_socket(socket) {
    m_socket->setParent(this);
    m_readTimer.setSingleShot(true);
    m_readTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_readTimer, &QTimer::timeout, this, &SocketPipe::read);
    connect(m_socket, &QTcpSocket::readyRead, this, &SocketPipe::readSoon);
    // Queued, because a socket reports some errors from inside a write. What came before the close, and waits for
    // its read, goes first.
    const auto report = [this] {
        const QPointer<SocketPipe> alive(this);
        if (m_socket && m_socket->bytesAvailable() > 0)
            read();
        if (alive && m_socket)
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
    // Unbuffered, a socket writes straight to the kernel, which it cannot do before it is connected.
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        m_early += bytes;
        return;
    }
    // Unbuffered, a failed write is reported only in what it returns.
    if (m_socket->write(bytes) < 0)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_socket)
                    emit closed(m_socket->errorString());
            },
            Qt::QueuedConnection);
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
    return m_socket ? m_early.size() + m_socket->bytesToWrite() : 0;
}

void SocketPipe::tune() {
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Left alone, the kernel would hide many seconds of video from backlog().
    ::setsockopt(static_cast<int>(m_socket->socketDescriptor()), IPPROTO_TCP, TCP_NOTSENT_LOWAT, &KERNEL_UNSENT_BYTES,
                 sizeof KERNEL_UNSENT_BYTES);
    if (!m_early.isEmpty())
        m_socket->write(std::exchange(m_early, {}));
}

void SocketPipe::readSoon() {
    if (m_readTimer.isActive())
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_busyPeriodStart >= BUSY_PERIOD) {
        m_isBusy = m_busyPeriodBytes >= BUSY_BYTES;
        m_busyPeriodStart = now;
        m_busyPeriodBytes = 0;
    }
    const auto since = now - m_lastRead;
    if (!m_isBusy || since >= READ_INTERVAL)
        read();
    else
        m_readTimer.start(std::chrono::ceil<std::chrono::milliseconds>(READ_INTERVAL - since));
}

void SocketPipe::read() {
    m_lastRead = std::chrono::steady_clock::now();
    const QPointer<SocketPipe> alive(this);
    qint64 count = 0;
    while (m_socket) {
        // Unless a receiver kept the last bytes, this takes no new memory.
        m_bytes.resize(READ_BYTES);
        count = m_socket->read(m_bytes.data(), READ_BYTES);
        if (count <= 0)
            break;
        m_bytes.resize(count);
        m_busyPeriodBytes += count;
        emit received(m_bytes);
        if (!alive || count < READ_BYTES)
            return;
    }
    // Unbuffered, a socket tells of the other side's close, or of a failure, only in what a read returns.
    if (m_socket && m_socket->openMode().testFlag(QIODevice::Unbuffered) &&
        (count < 0 || m_socket->state() == QAbstractSocket::UnconnectedState))
        emit closed(m_socket->errorString());
}

} // namespace parlobox::rtmp
