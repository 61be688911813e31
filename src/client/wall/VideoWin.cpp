/*
 * Holds the enlarged picture of one user and hands it back on closing: close() empties the window
 * first and then calls the opener, whose tile can play the picture again.
 */
#include "client/wall/VideoWin.h"

#include "client/core/Core.h"

namespace parlobox {

namespace {

constexpr int LOW_ROOM_MARGIN = 50;

} // namespace

VideoWin::VideoWin(Core& core, Streams& streams) : vvVideo(streams), m_core(core) {}

QSize VideoWin::normalSize() const {
    const double roomHeight = m_core.model.metrics.roomHeight();
    if (roomHeight >= DEFAULT_VIDEO_MAX_HEIGHT)
        return {DEFAULT_VIDEO_MAX_WITDH, DEFAULT_VIDEO_MAX_HEIGHT};
    // A room 410 high gives a height of 360 and a width of 480, which keeps 4:3.
    const int height = toInt(roomHeight - LOW_ROOM_MARGIN);
    return {height * 4 / 3, height};
}

void VideoWin::show(const UserPtr& user, Closed closeVideoWinEvent) {
    close();
    m_closeVideoWinEvent = std::move(closeVideoWinEvent);
    vvVideo.user = user;
    playVideo();
}

void VideoWin::playVideo() {
    if (!user() || user()->id().isEmpty())
        return;
    vvVideo.showVideo = true;
    vvVideo.showAudio = false;
    vvVideo.playVideo();
}

void VideoWin::close() {
    if (!user())
        return;
    // Both are copied first because dismiss() clears them. Tile::closeVideoWin() calls dismiss()
    // once more, by then on an empty window.
    const Text userID = user()->id();
    const Closed closed = m_closeVideoWinEvent;
    dismiss();
    if (!userID.isEmpty())
        m_core.mirroring.dispatcherSynchOperateEvent("closeZoomVideos", Object{{"userID", userID}});
    if (closed)
        closed(userID);
}

void VideoWin::dismiss() {
    m_closeVideoWinEvent = {};
    vvVideo.user = nullptr;
    vvVideo.stopVideo();
}

} // namespace parlobox
