#pragma once

#include "platform/rtmp/Pipe.h"

#include <QTimer>

#include <chrono>

class QTcpSocket;

namespace parlobox::rtmp {

class SocketPipe final : public Pipe {
public:
    SocketPipe(const QString& host, quint16 port);
    /// Takes over a socket that a server has accepted.
    explicit SocketPipe(QTcpSocket* socket);

    void write(const QByteArray& bytes) override;
    void close() override;
    qint64 backlog() const override;

private:
    void tune();
    void readSoon();
    void read();

    QTcpSocket* m_socket;
    /// Holds back a read that would follow the last one too closely.
    QTimer m_readTimer;
    std::chrono::steady_clock::time_point m_lastRead;
    std::chrono::steady_clock::time_point m_busyPeriodStart;
    qint64 m_busyPeriodBytes = 0;
    bool m_isBusy = false;
    /// What was written while the socket was still connecting.
    QByteArray m_early;
    /// Reused from one read to the next.
    QByteArray m_bytes;
};

} // namespace parlobox::rtmp
