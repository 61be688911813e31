#pragma once

#include "platform/rtmp/Transport.h"

#include <QPointer>

#include <vector>

namespace parlobox {

class ServerLink;

/// One message stream of a server link, from its creation to its deletion. Senders need not know its id.
class ServerChannel final : public rtmp::Transport {
public:
    /// A channel that `plays` may also be given what the server sends on stream 0.
    ServerChannel(ServerLink& link, bool plays);

    void send(const rtmp::Message& message) override;
    void close() override;
    qint64 backlog() const override;

private:
    void open(quint32 id);

    /// Null once closed.
    QPointer<ServerLink> m_link;
    /// 0 until the server has given one.
    quint32 m_id = 0;
    bool m_plays = false;
    std::vector<rtmp::Message> m_held;
};

} // namespace parlobox
