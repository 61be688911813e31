#pragma once

#include "platform/rtmp/Pipe.h"

namespace parlobox::rtmp {

/// The client's end of RTMPT: bytes travel in HTTP POSTs, one at a time, and the server is polled for its own.
class TunnelPipe final : public Pipe {
public:
    TunnelPipe(const QString& host, quint16 port);

    void write(const QByteArray& bytes) override;
    void close() override;
    qint64 backlog() const override;

private:
    class Session;

    /// Outlives a closed pipe until its last bytes and the close are posted.
    Session* m_session;
};

} // namespace parlobox::rtmp
