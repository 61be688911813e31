/*
 * Plays other users' shared screens and handwriting boards. Both views work in two steps: they
 * open the connection to the user's peer, then wait for sharedStreamDelay before they play the
 * stream, whose name is a prefix plus the user's stream name. Stopping cancels the wait, closes
 * the stream and clears the picture, and replayNeeded runs the whole sequence again.
 */
#include "client/sharing/SharedStreamViews.h"

#include "client/core/Core.h"
#include "client/streams/StreamRules.h"

#include <QPainter>

namespace parlobox {

namespace {

constexpr Milliseconds START_DELAY = 2000ms;
constexpr Milliseconds CLUSTER_START_DELAY = 3000ms;

} // namespace

Milliseconds sharedStreamDelay(const QmliveModelLocator& model) {
    const bool cluster = !model.room().rtmptVideo().isEmpty() && model.connections.isCluster;
    // Both conditions must hold for the 3000 ms wait; a cluster without an rtmptVideo address gets
    // 2000 ms.
    return cluster ? CLUSTER_START_DELAY : START_DELAY;
}

ShareScreenView::ShareScreenView(Core& core, MediaEngine& media)
    : StreamView(core, media), m_core(core), m_start(core.clock) {
    connect(this, &StreamView::replayNeeded, this, &ShareScreenView::playShareScreen);
}

void ShareScreenView::playShareScreen() {
    if (!canOpen())
        return;
    const UserPtr sharer = m_core.model.live.currentShareScreenUser();
    if (!sharer)
        return stopSSInStream();
    if (m_core.model.isSelf(sharer))
        return;
    picture().clear();
    open(sharer->peerID());
    loading = true;
    setBufferTime(m_core.model.room().bufferTime());
    m_start.startOnce(sharedStreamDelay(m_core.model), [this] { start(); });
}

void ShareScreenView::start() {
    const UserPtr sharer = m_core.model.live.currentShareScreenUser();
    // The share may have ended or the stream been closed during the wait.
    if (!sharer || !inStream())
        return;
    setSoundValue(m_core.model.settings.soundVolume());
    play(PREFIX + streamName(m_core.model, *sharer));
}

void ShareScreenView::stopSSInStream() {
    m_start.stop();
    close();
    picture().clear();
}

HandwriteVideo::HandwriteVideo(Core& core, MediaEngine& media)
    : StreamView(core, media), m_core(core), m_start(core.clock) {
    connect(this, &StreamView::replayNeeded, this, [this] { playHandwrite(user()); });
    observe(this, user, [this](const UserPtr& board) { opHandWriting(board); });
}

// The user's own board is neither played nor stopped here.
void HandwriteVideo::opHandWriting(const UserPtr& board) {
    if (!board)
        stopHWAll();
    else if (!m_core.model.isSelf(board))
        playHandwrite(board);
}

void HandwriteVideo::playHandwrite(const UserPtr& board) {
    if (!canOpen())
        return;
    // Comes before the null check, so a call without a board still empties the view. It also
    // cancels the pending start, whose callback holds the earlier board.
    stopHWInStream();
    if (!board)
        return;
    open(board->peerID());
    m_start.startOnce(sharedStreamDelay(m_core.model), [this, board] {
        if (!inStream())
            return;
        setSoundValue(m_core.model.settings.soundVolume());
        play(PREFIX + streamName(m_core.model, *board));
    });
}

void HandwriteVideo::stopHWInStream() {
    m_start.stop();
    close();
    picture().clear();
}

QImage HandwriteVideo::render() {
    // An empty size would give an image that cannot be painted on, hence the fallback.
    QImage image(m_size.isEmpty() ? QSize(640, 480) : m_size, QImage::Format_RGB32);
    image.fill(Qt::black);
    const QImage frame = picture().frame();
    if (frame.isNull())
        return image;
    // For a 640x480 view and a 1280x720 frame, the fitted picture is 640x360 and is drawn at 0,
    // 60, which leaves black bars of 60 above and below.
    const QImage fitted = frame.scaled(image.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&image);
    painter.drawImage((image.width() - fitted.width()) / 2, (image.height() - fitted.height()) / 2, fitted);
    return image;
}

} // namespace parlobox
