/*
 * Runs one incoming stream from opening to closing and decides when it must be opened again.
 * open() builds the stream and its player, play() asks for a name, and onStatus() follows the
 * server's answers. A refusal or a late publisher leads to replay(), which spaces the requests and
 * leaves the reopening to whoever listens to replayNeeded.
 */
#include "client/streams/StreamView.h"

#include "client/core/Core.h"
#include "platform/media/StreamPlayer.h"
#include "platform/net/NetConnection.h"
#include "platform/net/NetStream.h"

namespace parlobox {

namespace {

/// How long after a play's answer a publish notice still belongs to that answer.
constexpr Milliseconds ANSWER_BURST = 500ms;
constexpr Milliseconds REPLAY_SPACING = 3s;

} // namespace

StreamView::StreamView(Core& core, MediaEngine& media) : m_core(core), m_media(media), m_pendingReplay(core.clock) {
    connect(&core.stay, &Stay::disconnected, this, &StreamView::close);
    connect(&core.stay, &Stay::ended, this, [this] {
        close();
        m_picture.clear();
    });
}

// Defined here because the owning pointers need the complete NetStream and StreamPlayer, which the
// header merely declares.
StreamView::~StreamView() = default;

bool StreamView::canOpen() const {
    const NetConnection* connection = m_core.model.connections.videoNetConnection;
    return connection && connection->connected();
}

void StreamView::open(const Text& peerID) {
    if (!canOpen())
        return;
    // Closing first also cancels a replay that is still waiting, as the new stream makes it
    // needless.
    close();
    m_inStream = std::make_unique<NetStream>(*m_core.model.connections.videoNetConnection, peerID);
    m_player = std::make_unique<StreamPlayer>(m_media, *m_inStream);
    m_picture.attach(m_player.get());
    connect(m_inStream.get(), &NetStream::netStatus, this, &StreamView::onStatus);
    connect(m_inStream.get(), &NetStream::mediaReceived, this, [this] { m_mediaSincePlay = true; });
    connect(m_inStream.get(), &NetStream::dataReceived, this, [this](const QString& name, const List& args) {
        if (name == u"onMetaData")
            onMetaDataHandler(argument(args, 0));
    });
}

void StreamView::play(const QString& name) {
    if (!m_inStream)
        return;
    // Until the server answers, the time of the request stands in for the time of the answer.
    m_answeredAt = m_core.clock.elapsed();
    m_mediaSincePlay = false;
    m_unpublished = false;
    m_inStream->play(name);
}

void StreamView::close() {
    m_pendingReplay.stop();
    // The picture lets go of the player before it is destroyed, and the player goes before the
    // stream it was built on. The stream is moved out first, so inStream() is already null while
    // it closes.
    m_picture.attach(nullptr);
    m_player.reset();
    if (const auto stream = std::move(m_inStream))
        stream->close();
    loading = false;
    micActivityLevel = 0;
}

void StreamView::setBufferTime(double seconds) {
    if (!m_inStream)
        return;
    // The comparison has to come before the new time is set. Going from 1 to 3 seconds pauses the
    // stream around the change; going from 3 to 1 does not.
    const bool longer = seconds > m_inStream->bufferTime();
    if (longer)
        m_inStream->pause();
    m_player->setBufferTime(seconds);
    if (longer)
        m_inStream->resume();
}

void StreamView::setSoundValue(double volume) {
    if (!m_inStream)
        return;
    m_soundValue = volume;
    m_player->setVolume(volume);
    if (volume > 0)
        m_inStream->receiveAudio(true);
}

void StreamView::onStatus(const Value& info) {
    const QString code = info["code"].toString();
    if (code == status::PLAY_START || code == status::PLAY_PUBLISH_NOTIFY)
        loading = false;
    // A peer keeps its subscribers when it publishes anew; a server may not.
    const bool viaServer = m_core.model.config.rtmptVideoType == u"1";
    // This must be worked out before the branches below, which clear the m_unpublished flag that
    // it depends on.
    const bool late = code == status::PLAY_PUBLISH_NOTIFY && viaServer && tellsOfLatePublisher();
    if (code == status::PLAY_RESET || code == status::PLAY_START)
        m_answeredAt = m_core.clock.elapsed();
    else if (code == status::PLAY_UNPUBLISH_NOTIFY)
        m_unpublished = true;
    else if (code == status::PLAY_PUBLISH_NOTIFY)
        m_unpublished = false;
    emit netStatus(code);
    if (code == status::INVALID_ARG || late)
        replay();
}

bool StreamView::tellsOfLatePublisher() const {
    if (m_unpublished)
        return true;
    // If the answer came at 10.0 s and no media followed, a notice at 10.3 s belongs to the
    // answer, but one at 12 s tells of a late publisher. Once media has arrived, it takes an
    // unpublish notice first.
    return !m_mediaSincePlay && m_core.clock.elapsed() - m_answeredAt > ANSWER_BURST;
}

void StreamView::replay() {
    const Milliseconds now = m_core.clock.elapsed();
    if (!m_replayedAt || now - *m_replayedAt >= REPLAY_SPACING) {
        m_replayedAt = now;
        emit replayNeeded();
        return;
    }
    // After a replay at 10 s, a request at 11 s waits 2 s and then passes the check above. close()
    // drops the waiting one but keeps m_replayedAt, so the spacing also holds across reopened
    // streams.
    m_pendingReplay.startOnce(*m_replayedAt + REPLAY_SPACING - now, [this] { replay(); });
}

void StreamView::onMetaDataHandler(const Value& data) {
    if (!data.isAbsent())
        micActivityLevel = data["micActivityLevel"].toInt();
}

} // namespace parlobox
