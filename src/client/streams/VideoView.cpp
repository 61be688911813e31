/*
 * Shows one user's camera, either straight from the own device or through a subscribed stream.
 * playVideo() stops what runs, checks whether this view may play and whether the picture is
 * hidden, and then calls showOwnCamera() or subscribe(). A subscription opens the stream at once,
 * but start() asks for it by name after a delay and therefore checks its conditions again. Replays
 * requested by the base class come back through playVideo().
 */
#include "client/streams/VideoView.h"

#include "client/core/Core.h"
#include "client/core/StringUtil.h"
#include "client/streams/StreamRules.h"
#include "client/streams/Streams.h"
#include "client/streams/ZoomVideo.h"
#include "platform/media/Camera.h"
#include "platform/media/StreamPlayer.h"
#include "platform/net/NetStream.h"

namespace parlobox {

namespace {

// The publisher gets a head start; in a cluster his stream must also reach the other servers.
constexpr Milliseconds START_DELAY = 1000ms;
constexpr Milliseconds CLUSTER_START_DELAY = 3000ms;
constexpr Milliseconds ACTIVITY_INTERVAL = 1500ms;
constexpr int ACTIVITY_STEPS = 5;
constexpr int TOLERATED_BANDWIDTH_REPORTS = 8;

} // namespace

VideoView::VideoView(Streams& streams, Type videoType)
    : StreamView(streams.core, streams.media), m_streams(streams), m_model(streams.core.model), m_videoType(videoType) {
    connect(this, &StreamView::netStatus, this, &VideoView::onStatus);
    connect(this, &StreamView::replayNeeded, this, [this] { playVideo(); });
    connect(&streams.core.ticker, &Ticker::executeTask, this, &VideoView::executeTask);
}

VideoView::~VideoView() {
    if (!buttonEnable())
        m_streams.zoom().dismiss();
}

void VideoView::playVideo(bool first) {
    // Set before stop(), which reads it: a first play clears the picture, while a repeated one
    // keeps the last frame until new media comes.
    m_firstFlag = first;
    if (!buttonEnable() && m_streams.zoom().playInstead(*this))
        return;
    stop();
    if (!user() || !mayPlayHere())
        return;
    const Hidden rule = ruleAgainstPicture();
    // A rule can turn showVideo off here but nothing turns it on; switchVideo(true) sets it before
    // it calls this method. Without any rule, a view whose showVideo is off still counts as
    // SoundOnly.
    showVideo = showVideo && rule == Hidden::No;
    hidden = showVideo || rule != Hidden::No ? rule : Hidden::SoundOnly;
    if (!showVideo)
        picture().clear();
    if (m_model.isSelf(user()))
        showOwnCamera();
    else if (canOpen())
        subscribe();
}

void VideoView::stopVideo() {
    if (!buttonEnable())
        m_streams.zoom().dismiss();
    stop();
}

void VideoView::stop() {
    m_isExecute = false;
    m_ticks = 0;
    activityCount = 0;
    close();
    if (!user() || m_firstFlag) {
        picture().clear();
        hidden = Hidden::No;
    }
}

// Needs a user, as does ruleAgainstPicture(); playVideo() checks that first.
bool VideoView::mayPlayHere() const {
    if (m_videoType == Type::Other)
        return true;
    const Room& room = m_model.room();
    // In a monitored room, somebody who is not a server sees servers alone.
    if (room.monitoringFlag() == 1 && !m_model.self().isServer() && !user()->isServer())
        return false;
    return room.roomMode() == (m_videoType == Type::Video ? ROOM_MODE_1 : ROOM_MODE_2);
}

// The first match wins: a ban hides a switched-off camera, and both come before the room's
// reasons, which leave the sound.
VideoView::Hidden VideoView::ruleAgainstPicture() const {
    if (user()->limitVideoFlag() == 1)
        return Hidden::Banned;
    if (user()->publishVideoFlag() == 1)
        return Hidden::CameraOff;
    const LiveRoom& live = m_model.live;
    const Room& room = m_model.room();
    const bool screenHides = live.currentShareScreenUser() && room.ssVideoFlag() == 0;
    const bool boardHides = (live.currentServerHandwrite() || live.currentMicHandwrite()) && room.hwVideoFlag() == 0;
    const bool roomHides = live.cbBandwidthMode() || m_streams.limitRoomVideoFlag == u"true";
    return screenHides || boardHides || roomHides ? Hidden::SoundOnly : Hidden::No;
}

void VideoView::showOwnCamera() {
    Devices& devices = m_streams.devices;
    if (showVideo)
        picture().attach(devices.currentCam ? devices.currentCam : devices.getCamera(m_model.settings.camIndex()));
}

void VideoView::subscribe() {
    open(user()->peerID());
    // open() has attached the picture to the player, so a view for sound alone must detach it
    // again.
    if (!showVideo)
        picture().attach(nullptr);
    m_insufficientBW = 0;
    loading = m_firstFlag;
    // A comma in the address list means several servers: "a,b" waits 3 seconds, "a" waits 1.
    const bool cluster = m_model.room().rtmptVideo().str().contains(',');
    m_streams.core.clock.after(cluster ? CLUSTER_START_DELAY : START_DELAY, this, [this] { start(); });
}

void VideoView::start() {
    // The view may have been stopped or lost its user during the delay.
    if (!inStream() || !user())
        return;
    if (!canOpen())
        return close();
    const bool heard = showAudio && !m_model.isSelf(user());
    setSoundValue(heard ? m_model.settings.soundVolume() : 0);
    // Comes after setSoundValue(), which can turn reception on but not off.
    inStream()->receiveAudio(heard);
    inStream()->receiveVideo(showVideo);
    const bool relayed = !replaceNull(user()->streamingSrc()).isEmpty();
    play((relayed ? "streaming_" : "") + streamName(m_model, *user()));
}

// Switching off keeps the stream running for its sound; switching on goes through playVideo() and
// opens a new stream.
void VideoView::switchVideo(bool on) {
    if (!inStream() || on == showVideo)
        return;
    showVideo = on;
    if (on)
        return playVideo();
    inStream()->receiveVideo(false);
    picture().attach(nullptr);
    picture().clear();
    hidden = Hidden::SoundOnly;
}

void VideoView::openZoomVideo(const QString& size, bool sound) {
    if (size == ZoomVideo::MAX && m_model.live.cbBandwidthMode())
        return;
    showAudio = sound;
    m_streams.zoom().open(*this, size);
}

// The 4:3 area covers the whole view and may stick out of it. A view of 400 by 200 gets 400 by 300
// at (0, -50), and one of 300 by 300 gets 400 by 300 at (-50, 0).
QRect VideoView::videoArea(QSize view) {
    const bool wide = view.width() * 3 > view.height() * 4;
    const QSize area = wide ? QSize(view.width(), view.width() * 3 / 4) : QSize(view.height() * 4 / 3, view.height());
    return {QPoint((view.width() - area.width()) / 2, (view.height() - area.height()) / 2), area};
}

int VideoView::level() const {
    return m_model.isSelf(user()) ? toInt(m_streams.localVideo.localMicActivityLevel()) : micActivityLevel();
}

void VideoView::onStatus(const QString& code) {
    if (code == status::PLAY_START)
        m_isExecute = true;
    else if (code == status::PLAY_INSUFFICIENT_BW && ++m_insufficientBW > TOLERATED_BANDWIDTH_REPORTS)
        m_streams.insufficientBWTipFlag = true;
}

void VideoView::executeTask() {
    // Ticks count only while a started stream exists, because the earlier conditions cut the
    // increment short. activityCount then runs from 0 to 4 and wraps around.
    if (!m_isExecute || !inStream() || ++m_ticks * Ticker::publicTaskDelay < ACTIVITY_INTERVAL)
        return;
    m_ticks = 0;
    activityCount = (activityCount() + 1) % ACTIVITY_STEPS;
}

} // namespace parlobox
