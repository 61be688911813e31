#pragma once

#include "platform/rtmp/Pipe.h"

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
    void read();

    QTcpSocket* m_socket;
};

} // namespace parlobox::rtmp
