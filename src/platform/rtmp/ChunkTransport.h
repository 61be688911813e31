#pragma once

#include "platform/rtmp/Chunks.h"
#include "platform/rtmp/Handshake.h"
#include "platform/rtmp/Pipe.h"
#include "platform/rtmp/Transport.h"

#include <memory>
#include <optional>

namespace parlobox::rtmp {

/// RTMP over a pipe, in either role. It answers pings and acknowledges windows by itself.
class ChunkTransport final : public Transport {
public:
    ChunkTransport(std::unique_ptr<Pipe> pipe, Role role);

    void send(const Message& message) override;
    void close() override;
    qint64 backlog() const override;

private:
    void read(const QByteArray& bytes);
    void shakeHands(const QByteArray& bytes);
    void readChunks(const QByteArray& bytes);
    void deliver(const Message& message);
    void obey(const Message& message);
    void fail(const QString& reason);

    std::unique_ptr<Pipe> m_pipe;
    /// Gone once it is done.
    std::optional<Handshake> m_handshake;
    /// Chunks that wait for the end of the handshake.
    QByteArray m_held;
    ChunkReader m_reader;
    quint32 m_window;
    /// These wrap, as they do on the wire.
    quint32 m_bytesReceived = 0;
    quint32 m_bytesAcknowledged = 0;
    bool m_closed = false;
};

} // namespace parlobox::rtmp
