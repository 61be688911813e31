/*
 * Publishes or plays one stream at a time over a channel that open() gets from the connection's
 * ServerLink. publish() only asks: codec headers and data frames then wait in m_held until
 * receiveStatus() sees the start and sends them on. What arrives goes through receive(), which
 * sorts it into status, data and media signals. Outside open() and close(), m_channel is set
 * exactly while m_state is not Idle, so a check of the state also vouches for the channel.
 */
#include "platform/net/NetStream.h"

#include "platform/net/Log.h"
#include "platform/net/NetConnection.h"
#include "platform/net/ServerLink.h"

#include <algorithm>
#include <utility>

namespace parlobox {

using namespace rtmp;

namespace {

// Bounds what waits for the publish to start; once full, the earliest messages stay and later ones
// are dropped.
constexpr std::size_t MAX_HELD = 64;
/// A link to a peer carries one stream and has no server to number it.
constexpr quint32 PEER_STREAM_ID = 1;

} // namespace

NetStream::NetStream(NetConnection& connection, const QString& peerID, QObject* parent)
    : QObject(parent), m_connection(&connection), m_clock(connection.m_clock), m_peerID(peerID) {}

NetStream::~NetStream() = default;

void NetStream::publish(const QString& name, const QString& type) {
    if (!open(State::AskingToPublish))
        return;
    m_name = name;
    command("publish", {name, type});
}

void NetStream::play(const QString& name) {
    if (!open(State::Playing))
        return;
    m_name = name;
    command("play", {name});
    sendBufferTime();
    // The switches and the buffer time survive close(), so each new play has to send them again; a
    // switch that is on needs no command.
    if (!m_wantsAudio)
        receiveAudio(false);
    if (!m_wantsVideo)
        receiveVideo(false);
}

bool NetStream::open(State state) {
    // Comes first, so the former stream ends even if no new channel can be had. In that case
    // publish() and play() return without a status.
    close();
    ServerLink* link = m_connection ? m_connection->m_link : nullptr;
    m_channel = link ? link->openChannel(m_peerID, state == State::Playing) : nullptr;
    if (!m_channel)
        return false;
    m_link = link;
    m_state = state;
    connect(m_link, &ServerLink::ended, this, &NetStream::close);
    connect(m_channel.get(), &Transport::received, this, &NetStream::receive);
    connect(m_channel.get(), &Transport::closed, this, &NetStream::fail);
    return true;
}

void NetStream::close() {
    // Without the disconnect, a link used for several streams in turn would call close() once for
    // each of them, and an old link's end would close a stream on a new one.
    if (m_link)
        std::exchange(m_link, nullptr)->disconnect(this);
    m_channel.reset();
    m_state = State::Idle;
    m_gate = {};
    m_held.clear();
    m_frameTimes.clear();
    m_position = 0;
}

void NetStream::sendMedia(const MediaPacket& packet) {
    if (!isPublishing()) {
        // Frames sent before the start are lost, but a codec header is held, since later frames
        // cannot be decoded without it.
        if (packet.isCodecHeader())
            hold(toMessage(packet));
    } else if (m_gate.admits(packet, m_channel->backlog())) {
        countFrame(packet);
        transmit(toMessage(packet));
    }
}

void NetStream::send(const QString& name, const List& args) {
    Message message = toMessage(DataFrame{name, args});
    // Data carries the time of the last media frame counted: after a frame stamped 4000, it goes
    // out as 4000.
    message.timestamp = m_position;
    if (!isPublishing())
        hold(message);
    else if (m_channel->backlog() <= MediaGate::STALLED_BYTES)
        transmit(message);
}

double NetStream::currentFPS() const {
    // Counts against the present and not the last frame, so the rate falls to 0 when frames stop.
    // At 10.00 s, a frame from 9.00 s no longer counts and one from 9.04 s does.
    const Milliseconds since = m_clock.elapsed() - 1s;
    return static_cast<double>(std::ranges::count_if(m_frameTimes, [&](Milliseconds time) { return time > since; }));
}

void NetStream::pause() {
    commandWhilePlaying("pause", {true, m_position});
}

void NetStream::resume() {
    commandWhilePlaying("pause", {false, m_position});
}

void NetStream::seek(Milliseconds position) {
    // A position before the start becomes 0, which also keeps the unsigned cast from wrapping. The
    // next frame counted overwrites it.
    m_position = static_cast<quint32>(std::max(position, 0ms).count());
    commandWhilePlaying("seek", {m_position});
}

void NetStream::receiveAudio(bool wanted) {
    m_wantsAudio = wanted;
    commandWhilePlaying("receiveAudio", {wanted});
}

void NetStream::receiveVideo(bool wanted) {
    m_wantsVideo = wanted;
    commandWhilePlaying("receiveVideo", {wanted});
}

void NetStream::setBufferTime(double seconds) {
    // Written so that NaN, which fails every comparison, becomes 0 like a negative time.
    m_bufferTime = seconds > 0 ? seconds : 0;
    sendBufferTime();
}

void NetStream::sendBufferTime() {
    // Sent in milliseconds, so 1.5 becomes 1500, and only to a server. It bypasses transmit(),
    // which would stamp it with the stream's id, while RTMP keeps user control on stream 0.
    if (m_state == State::Playing && m_peerID.isEmpty())
        m_channel->send(userControl(UserEvent::BufferLength, {0, static_cast<quint32>(toInt(m_bufferTime * 1000))}));
}

void NetStream::command(const QString& name, const List& args) {
    transmit(toMessage(Command{name, args}));
}

void NetStream::commandWhilePlaying(const QString& name, const List& args) {
    if (m_state == State::Playing)
        command(name, args);
}

void NetStream::transmit(Message message) {
    message.streamId = PEER_STREAM_ID;
    m_channel->send(message);
}

void NetStream::hold(const Message& message) {
    if (m_state == State::AskingToPublish && m_held.size() < MAX_HELD)
        m_held.push_back(message);
}

/// Data frames are written by other clients, so a bad one costs this stream and not every stream of the connection.
void NetStream::receive(const Message& message) {
    if (isCommand(message.type)) {
        const Parsed<Command> parsed = parseCommand(message);
        if (!parsed)
            fail(parsed.error);
        else if (parsed->name == "onStatus" || parsed->name == "_error")
            receiveStatus(argument(parsed->args, 0));
    } else if (isData(message.type)) {
        const Parsed<DataFrame> parsed = parseData(message);
        if (!parsed)
            return fail(parsed.error);
        // Some servers relay a kept frame as they got it.
        const DataFrame frame = parsed->unwrapped();
        emit dataReceived(frame.name, frame.args);
    } else if (isMedia(message.type) && !message.body.isEmpty()) {
        receiveMedia(toPacket(message));
    }
}

void NetStream::receiveMedia(const MediaPacket& packet) {
    // Not every server obeys the switches; those that do not will not repeat a codec header either.
    if (!packet.isCodecHeader() && !(packet.isVideo() ? m_wantsVideo : m_wantsAudio))
        return;
    countFrame(packet);
    emit mediaReceived(packet);
}

void NetStream::receiveStatus(const Value& info) {
    if (m_state == State::AskingToPublish && info["code"] == status::PUBLISH_START) {
        // The state changes before the held messages go out, so a repeated start is merely
        // reported. They go before netStatus, so that what its handler sends comes after the codec
        // headers.
        m_state = State::Publishing;
        for (const Message& message : std::exchange(m_held, {}))
            transmit(message);
    }
    emit netStatus(info);
}

void NetStream::fail(const QString& error) {
    qCInfo(logNet).noquote() << "A stream ended:" << error;
    // Closed before the status goes out, so that a handler may publish or play again without
    // having its new stream closed here.
    close();
    emit netStatus(status::error(status::STREAM_FAILED, error));
}

void NetStream::countFrame(const MediaPacket& packet) {
    if (packet.isCodecHeader())
        return;
    m_position = packet.timestamp;
    if (!packet.isVideo())
        return;
    m_frameTimes.push_back(m_clock.elapsed());
    // Ends at the latest with the frame just added, whose distance to itself is 0, so the list is
    // never empty here.
    while (m_frameTimes.back() - m_frameTimes.front() > 1s)
        m_frameTimes.pop_front();
}

} // namespace parlobox
