/*
 * Shows one user in a VideoView and decides at each play whether picture and sound come through.
 * The switches and the zoom state are kept here and passed on by playVideo(), which a new user, a
 * replay and the closing of the enlarged window all lead to. While that window shows the user, the
 * tile plays his sound alone.
 */
#include "client/wall/Tile.h"

#include "client/core/Core.h"
#include "client/streams/ZoomVideo.h"
#include "client/wall/VideoWin.h"

namespace parlobox {

bool isHandheld(const Core& core) {
    return core.model.currentPlatform == PLATFORM_ANDROID || core.model.currentPlatform == PLATFORM_IOS;
}

Tile::Tile(const TileServices& services, VideoView::Type videoType)
    : minVideo(services.streams, videoType),
      m_core(services.core),
      m_streams(services.streams),
      m_videoWin(services.videoWin) {}

void Tile::setUser(UserPtr user) {
    if (user == this->user())
        return;
    minVideo.user = std::move(user);
    // The new user may be refused below, and must not inherit the stream or the last frame of the old one.
    closeVideo();
    minVideo.picture().clear();
    m_isOpenVideo = true;
    m_isZoomVideo = false;
    setSound(true);
    playVideo(true);
}

void Tile::playVideo(bool first) {
    if (!user())
        return;
    // Sets the switch to what it already is, in order to pass the present volume setting to the
    // view again.
    setSound(isOpenSound());
    m_isZoomVideo = m_videoWin.shows(user()->id());
    minVideo.showVideo = isOpenVideo() && !isZoomVideo();
    minVideo.playVideo(first);
}

void Tile::rePlayVideo(const Text& id) {
    if (shows(id))
        playVideo();
}

void Tile::setVideo(bool on, bool respectZoom) {
    if (respectZoom && isZoomVideo())
        return;
    m_isOpenVideo = on;
    minVideo.switchVideo(on);
}

void Tile::setSound(bool on) {
    minVideo.setSoundValue(on ? m_core.model.settings.soundVolume() : 0);
    minVideo.showAudio = on;
    m_isOpenSound = on;
}

void Tile::openVideoWin() {
    if (!user() || isHandheld(m_core) || !isOpenVideo())
        return;
    const LiveRoom& live = m_core.model.live;
    if (live.cbBandwidthMode() || live.currentShareScreenUser()) {
        const char* reason = live.cbBandwidthMode() ? "Public_BandwidthNotZoomVideo" : "Public_ShareScreenNotZoomVideo";
        emit m_core.notices.systemLine(m_core.lang.getString(reason));
        return;
    }
    closeVideo();
    // show() first closes the window for its former user and calls back his tile. Our own
    // playVideo() must come after it, as it asks the window whether the picture is there.
    m_videoWin.show(user(), [this](const Text& userID) { closeVideoWin(userID); });
    playVideo(true);
    m_core.mirroring.dispatcherSynchOperateEvent("openZoomVideos", Object{{"userID", user()->id()}});
}

void Tile::closeVideoWin(const Text& userID) {
    m_isZoomVideo = false;
    // The window must be empty before the replay, or playVideo() would still find the user there
    // and withhold the picture.
    m_videoWin.dismiss();
    if (userID.isEmpty() || shows(userID))
        playVideo(true);
    else
        replayElsewhere(userID);
}

void Tile::openVideoFullScreen() {
    minVideo.openZoomVideo(ZoomVideo::MAX, isOpenSound());
}

} // namespace parlobox
