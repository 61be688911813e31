#pragma once

#include "client/streams/VideoView.h"

#include <QSize>

namespace parlobox {

struct Core;
class Streams;

/// The enlarged picture of one user. His sound stays with the tile that opened it.
class VideoWin : public QObject {
    Q_OBJECT

public:
    static constexpr int DEFAULT_VIDEO_MAX_WITDH = 640;
    static constexpr int DEFAULT_VIDEO_MAX_HEIGHT = 480;

    using Closed = std::function<void(const Text& userID)>;

    VideoWin(Core& core, Streams& streams);

    VideoView vvVideo;

    /// Null while the window is closed.
    const UserPtr& user() const { return vvVideo.user(); }
    bool shows(const Text& id) const { return user() && user()->id() == id; }
    QSize normalSize() const;

    /// Closes the window for whoever it showed, first.
    void show(const UserPtr& user, Closed closeVideoWinEvent);
    void playVideo();
    /// Tells the opener, and the room if this client mirrors.
    void close();
    /// Closes without telling anybody.
    void dismiss();

private:
    Core& m_core;
    Closed m_closeVideoWinEvent;
};

} // namespace parlobox
