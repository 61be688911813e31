/*
 * Carries RTMP messages over a pipe once a handshake is through. Bytes from the pipe enter at
 * read, go to the handshake while it lasts and to the chunk reader afterwards, and leave as
 * received signals, with window and ping messages obeyed on the way. Outgoing messages are cut
 * into chunks at once but held back until the handshake ends. Once m_closed is set, send does
 * nothing and fail stays silent.
 */
#include "platform/rtmp/ChunkTransport.h"

#include "platform/rtmp/Bytes.h"
#include "platform/rtmp/Messages.h"

#include <utility>

namespace parlobox::rtmp {

namespace {

constexpr quint32 CHUNK_SIZE = 4096;
constexpr quint32 WINDOW = 2'500'000;
/// Media is dropped long before this; only a party that has stopped reading gets here.
constexpr qint64 MAX_BACKLOG = 24 * 1024 * 1024;

} // namespace

ChunkTransport::ChunkTransport(std::unique_ptr<Pipe> pipe, Role role)
    : m_pipe(std::move(pipe)), m_handshake(role), m_window(WINDOW) {
    connect(m_pipe.get(), &Pipe::received, this, &ChunkTransport::read);
    connect(m_pipe.get(), &Pipe::closed, this, &ChunkTransport::fail);
    m_pipe->write(m_handshake->opening());
    // The handshake is still pending, so this goes to m_held and becomes the first chunk after it.
    // It has to lead, because a reader assumes chunks of 128 bytes until told otherwise.
    send(controlMessage(MessageType::SetChunkSize, CHUNK_SIZE));
    if (role == Role::Server)
        send(controlMessage(MessageType::WindowSize, WINDOW));
}

void ChunkTransport::send(const Message& message) {
    if (m_closed)
        return;
    if (message.body.size() > MAX_MESSAGE_BYTES || backlog() > MAX_BACKLOG) {
        close();
        // Queued, so that a handler of closed does not run inside the caller's send.
        QMetaObject::invokeMethod(this, [this] { emit closed("too much to send"); }, Qt::QueuedConnection);
    } else if (m_handshake) {
        m_held += toChunks(message, CHUNK_SIZE);
    } else {
        m_pipe->write(toChunks(message, CHUNK_SIZE));
    }
}

void ChunkTransport::close() {
    m_closed = true;
    m_pipe->disconnect(this);
    m_pipe->close();
}

qint64 ChunkTransport::backlog() const {
    return m_held.size() + m_pipe->backlog();
}

void ChunkTransport::read(const QByteArray& bytes) {
    m_bytesReceived += static_cast<quint32>(bytes.size());
    if (m_handshake)
        shakeHands(bytes);
    else
        readChunks(bytes);
    // Unsigned subtraction survives the wrap: 100 received against 4294967000 acknowledged gives
    // 396.
    if (m_bytesReceived - m_bytesAcknowledged >= m_window) {
        m_bytesAcknowledged = m_bytesReceived;
        send(controlMessage(MessageType::Acknowledgement, m_bytesReceived));
    }
}

void ChunkTransport::shakeHands(const QByteArray& bytes) {
    m_pipe->write(m_handshake->feed(bytes));
    if (m_handshake->hasFailed())
        return fail("the other side does not speak RTMP");
    if (!m_handshake->isDone())
        return;
    const QByteArray surplus = m_handshake->surplus();
    // From here on send writes straight to the pipe, so the held chunks must go out before the
    // surplus is read, which may provoke replies.
    m_handshake.reset();
    m_pipe->write(std::exchange(m_held, {}));
    readChunks(surplus);
}

void ChunkTransport::readChunks(const QByteArray& bytes) {
    m_reader.feed(bytes);
    // A handler of received may close the transport, so m_closed is checked again before each
    // message.
    while (const std::optional<Message> message = m_closed ? std::nullopt : m_reader.next())
        deliver(*message);
    if (!m_reader.error().isEmpty())
        fail(m_reader.error());
}

void ChunkTransport::deliver(const Message& message) {
    if (message.type != MessageType::Aggregate) {
        obey(message);
        emit received(message);
    } else if (const auto parts = splitAggregate(message)) {
        // The parts skip obey, since splitAggregate lets only media and data through.
        for (auto part = parts->begin(); part != parts->end() && !m_closed; ++part)
            emit received(*part);
    } else {
        fail("an aggregate message is malformed");
    }
}

void ChunkTransport::obey(const Message& message) {
    Cursor in(message.body);
    if (message.type == MessageType::WindowSize)
        m_window = in.number(4);
    else if (message.type == MessageType::PeerBandwidth)
        send(controlMessage(MessageType::WindowSize, in.number(4)));
    else if (message.type == MessageType::UserControl && static_cast<UserEvent>(in.number(2)) == UserEvent::Ping)
        send(userControl(UserEvent::Pong, {in.number(4)}));
}

void ChunkTransport::fail(const QString& reason) {
    if (m_closed)
        return;
    close();
    emit closed(reason);
}

} // namespace parlobox::rtmp
