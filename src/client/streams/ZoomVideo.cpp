/*
 * Hands one participant's picture from the view that plays it to the single zoom view, and back
 * again. open() stops the source before the zoom view plays its user; dismiss() releases the
 * source, and closeZoomVideoView() adds the replay there. While m_curVideoSprite is set, that view
 * waits with its buttons off.
 */
#include "client/streams/ZoomVideo.h"

#include "client/core/Core.h"
#include "client/streams/Streams.h"

namespace parlobox {

ZoomVideo::ZoomVideo(Streams& streams) : winVideoView(streams), m_streams(streams) {
    connect(&streams.core.stay, &Stay::ended, this, &ZoomVideo::dismiss);
}

void ZoomVideo::open(VideoView& from, const QString& size) {
    // The zoom view itself may ask for its other size.
    VideoView* source = &from == &winVideoView ? m_curVideoSprite : &from;
    // A request from the zoom view itself while nothing is zoomed has a null source and ends here.
    if (size == zoomSize() || !source || !source->user())
        return;
    if (source != m_curVideoSprite) {
        // An earlier source gets its user back and replays before the new one is taken.
        closeZoomVideoView();
        m_curVideoSprite = source;
        source->buttonEnable = false;
        source->stop();
        source->picture().clear();
        // Set before playInstead(), which would otherwise find another user in the zoom view and
        // dismiss.
        winVideoView.user = source->user();
        playInstead(*source);
    }
    zoomSize = size;
    m_streams.core.mirroring.dispatcherSynchOperateEvent("openZoomVideos",
                                                         Object{{"userID", source->user()->id()}, {"winSize", size}});
}

bool ZoomVideo::playInstead(const VideoView& source) {
    if (!source.user() || !shows(source.user()->id())) {
        dismiss();
        return false;
    }
    winVideoView.user = source.user();
    winVideoView.showVideo = source.showVideo;
    winVideoView.showAudio = source.showAudio;
    winVideoView.playVideo();
    return true;
}

void ZoomVideo::closeZoomVideoView() {
    if (VideoView* source = dismiss())
        source->playVideo();
}

VideoView* ZoomVideo::dismiss() {
    VideoView* source = std::exchange(m_curVideoSprite, nullptr);
    if (source)
        source->buttonEnable = true;
    winVideoView.user = nullptr;
    winVideoView.stopVideo();
    zoomSize = CLOSED;
    return source;
}

} // namespace parlobox
