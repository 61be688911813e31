#pragma once

#include "client/streams/VideoView.h"

namespace parlobox {

/// The one zoom view. While it is open it plays a user in place of the view that it was opened from.
class ZoomVideo : public QObject {
    Q_OBJECT

public:
    // The values of `zoomSize`.
    static constexpr char CLOSED[] = "1";
    static constexpr char MIDDLE[] = "1.5";
    static constexpr char MAX[] = "max";

    explicit ZoomVideo(Streams& streams);

    VideoView winVideoView;
    Observable<QString> zoomSize = CLOSED;

    bool shows(const Text& userID) const { return winVideoView.user() && winVideoView.user()->id() == userID; }
    /// Gives the user back to the view that he came from.
    void closeZoomVideoView();

private:
    friend class VideoView;
    void open(VideoView& from, const QString& size);
    /// Takes over a replay of the source. False, after closing, if that has got another user.
    bool playInstead(const VideoView& source);
    /// Closes without a replay of the source, which it returns.
    VideoView* dismiss();

    Streams& m_streams;
    VideoView* m_curVideoSprite = nullptr;
};

} // namespace parlobox
