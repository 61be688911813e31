/*
 * Lets one client publish or play on one message stream and relays live packets to it. handle()
 * sorts what comes in: commands go to obey(), which ends the last publish or play before it starts
 * another, while data and media go to the publication. In the other direction, the subscription's
 * signals lead to forwardMedia() and forwardData(), which drop packets while the client is paused
 * or the backlog is too long. What they let through, and every status report, leaves by send().
 */
#include "platform/rtmp/ServedStream.h"

#include "platform/rtmp/StatusCodes.h"
#include "platform/rtmp/Transport.h"

#include <utility>

namespace parlobox::rtmp {

ServedStream::ServedStream(Transport& transport, quint32 id, LiveStreams& streams, Access access)
    : m_transport(transport), m_id(id), m_streams(streams), m_access(access) {}

QString ServedStream::handle(const Message& message) {
    if (isCommand(message.type)) {
        const Parsed<Command> command = parseCommand(message);
        if (command)
            obey(*command);
        return command.error;
    }
    // Without a publication, as after a refused publish, data and media fall through to the empty
    // result: they are dropped, not reported as errors.
    if (m_publication && isData(message.type)) {
        const Parsed<DataFrame> frame = parseData(message);
        if (frame)
            m_publication->sendData(frame->name, frame->args);
        return frame.error;
    }
    if (m_publication && isMedia(message.type) && !message.body.isEmpty())
        m_publication->sendMedia(toPacket(message));
    return {};
}

void ServedStream::obey(const Command& command) {
    const Value first = argument(command.args, 0);
    const bool starts = command.name == "publish" || command.name == "play";
    // Stopping before either start keeps a publication and a subscription from existing side by
    // side.
    if (starts || command.name == "closeStream")
        stop();
    // In place of a name, false means no more than "stop".
    if (starts && !first.isString())
        return;

    if (command.name == "publish")
        publish(first.toString());
    else if (command.name == "play")
        play(first.toString());
    else if (command.name == "pause")
        setPaused(first.toBool());
    else if (command.name == "receiveAudio")
        setWanted(MediaPacket::Type::Audio, first.toBool());
    else if (command.name == "receiveVideo")
        setWanted(MediaPacket::Type::Video, first.toBool());
}

void ServedStream::publish(const QString& name) {
    m_name = name;
    if (m_access == Access::PublishAndPlay && !name.isEmpty())
        m_publication = m_streams.publish(name);
    report(m_publication ? status::info(status::PUBLISH_START, name) : status::error(status::PUBLISH_BAD_NAME, name));
}

void ServedStream::play(const QString& name) {
    m_name = name;
    m_subscription = m_streams.subscribe(name);
    connect(m_subscription.get(), &Subscription::media, this, &ServedStream::forwardMedia);
    connect(m_subscription.get(), &Subscription::data, this, &ServedStream::forwardData);
    connect(m_subscription.get(), &Subscription::published, this,
            [this] { report(status::info(status::PLAY_PUBLISH_NOTIFY, m_name)); });
    connect(m_subscription.get(), &Subscription::unpublished, this, [this] {
        // A new publisher's pictures cannot build on those of the one that left.
        m_gate.awaitKeyFrame();
        report(status::info(status::PLAY_UNPUBLISH_NOTIFY, m_name));
    });

    // The client is told that the stream begins before catchUp() sends it the kept packets.
    m_transport.send(userControl(UserEvent::StreamBegin, {m_id}));
    report(status::info(status::PLAY_RESET, name));
    report(status::info(status::PLAY_START, name));
    catchUp();
}

// Leaves the wanted flags alone, so a receiveVideo of false also holds for the next play. m_name
// is still the old name here, as publish() and play() replace it later.
void ServedStream::stop() {
    m_subscription.reset();
    m_gate = {};
    m_paused = false;
    if (std::exchange(m_publication, nullptr))
        report(status::info(status::UNPUBLISH_SUCCESS, m_name));
}

void ServedStream::setPaused(bool paused) {
    if (std::exchange(m_paused, paused) == paused)
        return;
    report(status::info(paused ? status::PAUSE_NOTIFY : status::UNPAUSE_NOTIFY, m_name));
    if (!paused)
        catchUp();
}

void ServedStream::setWanted(MediaPacket::Type type, bool wanted) {
    // Only a change from false to true catches up, so a repeated true does not send the kept
    // packets twice.
    if (!std::exchange(type == MediaPacket::Type::Video ? m_wantsVideo : m_wantsAudio, wanted) && wanted)
        catchUp(type);
}

void ServedStream::catchUp(std::optional<MediaPacket::Type> only) {
    if (!m_subscription)
        return;
    for (const DataFrame& frame : only ? std::vector<DataFrame>() : m_subscription->keptData())
        forwardData(frame.name, frame.args);
    for (const MediaPacket& packet : m_subscription->keptMedia()) {
        if (!only || packet.type == only)
            forwardMedia(packet);
    }
}

void ServedStream::forwardMedia(const MediaPacket& packet) {
    // A skipped video packet leaves a gap that later ones may depend on, so video resumes at a key
    // frame. Skipped audio needs no such wait.
    if (m_paused || !(packet.isVideo() ? m_wantsVideo : m_wantsAudio)) {
        if (packet.isVideo())
            m_gate.awaitKeyFrame();
        return;
    }
    // Comparing the state before and after admits() reports a slow link once, when congestion
    // begins, and not for each refused packet.
    const bool wasCongested = m_gate.isCongested();
    if (m_gate.admits(packet, m_transport.backlog()))
        send(toMessage(packet));
    else if (m_gate.isCongested() && !wasCongested)
        report(status::info(status::PLAY_INSUFFICIENT_BW, m_name));
}

void ServedStream::forwardData(const QString& name, const List& args) {
    if (!m_paused && m_transport.backlog() <= MediaGate::STALLED_BYTES)
        send(toMessage(DataFrame{name, args}));
}

void ServedStream::report(const Object& info) {
    send(statusMessage(info));
}

void ServedStream::send(Message message) {
    message.streamId = m_id;
    m_transport.send(message);
}

} // namespace parlobox::rtmp
