#pragma once

#include "client/core/User.h"
#include "client/streams/StreamView.h"

#include <QRect>

namespace parlobox {

class Streams;
struct QmliveModelLocator;

/// Shows and plays one participant. Its holder (a cell, a tile, the enlarged window) sets `user` and its wishes and
/// calls playVideo(); the connection, the own user and the peer id come from the model. The own user is shown
/// straight from the camera, and never heard.
class VideoView : public StreamView {
    Q_OBJECT

public:
    /// The wall that a view belongs to; it then plays only in that wall's room mode.
    enum class Type { Other, Video, Videos };
    /// Why there is no picture.
    enum class Hidden { No, CameraOff, Banned, SoundOnly };

    explicit VideoView(Streams& streams, Type videoType = Type::Other);
    ~VideoView() override;

    Observable<UserPtr> user;
    /// The wish to see the user. playVideo() clears it where a rule forbids the picture, and never sets it.
    bool showVideo = true;
    bool showAudio = true;

    /// `first` is for a new user: the old picture goes, and the loading sign shows.
    void playVideo(bool first = false);
    void stopVideo();
    /// Turns the picture of the running stream on or off.
    void switchVideo(bool on);
    /// Hands the user to the zoom view; `size` is ZoomVideo::MIDDLE or ZoomVideo::MAX.
    void openZoomVideo(const QString& size, bool sound);

    /// Where the picture lies in a view of this size: it fills the view at 4:3, and the overflow is cut off.
    static QRect videoArea(QSize view);

    Observable<Hidden> hidden;
    /// False while the zoom view shows this view's user in its stead.
    Observable<bool> buttonEnable = true;
    /// Runs from 0 to 4 and round again while a stream is playing.
    Observable<int> activityCount;
    /// The shown user's microphone level from 0 to 50, be it the own user's or another's.
    int level() const;

private:
    friend class ZoomVideo;
    void stop();
    bool mayPlayHere() const;
    Hidden ruleAgainstPicture() const;
    void showOwnCamera();
    void subscribe();
    void start();
    void onStatus(const QString& code);
    void executeTask();

    Streams& m_streams;
    QmliveModelLocator& m_model;
    const Type m_videoType;
    bool m_firstFlag = false;
    bool m_isExecute = false;
    int m_ticks = 0;
    int m_insufficientBW = 0;
};

} // namespace parlobox
