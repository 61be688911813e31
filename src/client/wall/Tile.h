#pragma once

#include "client/streams/VideoView.h"

namespace parlobox {

struct Core;
class Streams;
class VideoWin;

/// What every tile of one client works with.
struct TileServices {
    Core& core;
    Streams& streams;
    VideoWin& videoWin;
};

/// A place that shows one user, or nobody, with switches for picture and sound that act on this client only.
class Tile : public QObject {
    Q_OBJECT

public:
    explicit Tile(const TileServices& services, VideoView::Type videoType = VideoView::Type::Other);

    const UserPtr& user() const { return minVideo.user(); }
    bool shows(const Text& id) const { return user() && user()->id() == id; }
    /// Another record, even of the same user, turns both switches on and starts afresh.
    void setUser(UserPtr user);

    VideoView minVideo;

    bool isOpenSound() const { return m_isOpenSound(); }
    bool isOpenVideo() const { return m_isOpenVideo(); }
    /// The enlarged window has the picture, and the tile only the sound.
    bool isZoomVideo() const { return m_isZoomVideo(); }

    /// `first` marks a new user, whose predecessor's picture must not stay.
    virtual void playVideo(bool first = false);
    /// Plays again if the tile shows this user.
    void rePlayVideo(const Text& id);
    void closeVideo() { minVideo.stopVideo(); }
    void setVideo(bool on, bool respectZoom = true);
    void setSound(bool on);
    virtual void doubleClickVideo() {}

    virtual void openVideoWin();
    /// `userID` is whom the window showed, when it is the window that reports its closing.
    void closeVideoWin(const Text& userID = {});
    void openVideoFullScreen();

protected:
    /// The enlarged window has let go of a user who has meanwhile left this tile.
    virtual void replayElsewhere(const Text& /*userID*/) {}

    Core& m_core;
    Streams& m_streams;

private:
    VideoWin& m_videoWin;
    Observable<bool> m_isOpenSound = true;
    Observable<bool> m_isOpenVideo = true;
    Observable<bool> m_isZoomVideo;
};

/// Whether the client runs on a phone or tablet, where there are no floating windows.
bool isHandheld(const Core& core);

} // namespace parlobox
