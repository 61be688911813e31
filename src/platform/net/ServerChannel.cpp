/*
 * Ties one stream to a server link that many streams share. The constructor asks the link for a
 * stream id, and messages sent before it arrives wait in a queue. open() then registers the route
 * and sends the queue in its old order, after which send() stamps each message with the id.
 */
#include "platform/net/ServerChannel.h"

#include "platform/net/ServerLink.h"

#include <QtEndian>

#include <utility>

namespace parlobox {

using namespace rtmp;

ServerChannel::ServerChannel(ServerLink& link, bool plays) : m_link(&link), m_plays(plays) {
    // The answer may come after this channel was closed or destroyed. Its id is then deleted at
    // once, or the server would keep a stream that nobody uses.
    link.createStream([self = QPointer(this), &link](quint32 id) {
        if (self && self->m_link)
            self->open(id);
        else if (id != 0)
            link.deleteStream(id);
    });
}

void ServerChannel::open(quint32 id) {
    if (id == 0)
        return emit closed("the server refused another stream");
    m_id = id;
    m_link->route(id, this, m_plays);
    for (const Message& message : std::exchange(m_held, {}))
        send(message);
}

void ServerChannel::send(const Message& message) {
    if (!m_link)
        return;
    if (m_id == 0)
        return m_held.push_back(message);
    Message addressed = message;
    // A user control message travels on stream 0 and names its stream after the event type.
    if (message.type == MessageType::UserControl)
        qToBigEndian(m_id, addressed.body.data() + sizeof(UserEvent));
    else
        addressed.streamId = m_id;
    m_link->send(addressed);
}

void ServerChannel::close() {
    if (m_link && m_id != 0) {
        // Both messages need the link, so the pointer is cleared only afterwards.
        send(toMessage(Command{"closeStream"}));
        m_link->deleteStream(m_id);
    }
    m_link.clear();
}

qint64 ServerChannel::backlog() const {
    return m_link ? m_link->backlog() : 0;
}

} // namespace parlobox
