#pragma once

#include "client/streams/CameraVideo.h"
#include "client/streams/DeviceSettings.h"
#include "client/streams/Devices.h"

#include <QObject>

#include <memory>

namespace parlobox {

struct Core;
class MediaEngine;
class SoundPlayer;
class StreamRelay;
class ZoomVideo;

/// The own devices and publisher, and what all stream views share. It must outlive the views.
class Streams : public QObject {
    Q_OBJECT

public:
    Streams(Core& core, MediaEngine& media);
    ~Streams() override;

    Core& core;
    MediaEngine& media;
    Devices devices;
    CameraVideo localVideo;
    DeviceSettings settings;

    bool checkNeedPublishMySelf() const { return localVideo.checkNeedPublishMySelf(); }
    ZoomVideo& zoom() { return *m_zoom; }

    /// Some stream has reported a lack of bandwidth again and again.
    Observable<bool> insufficientBWTipFlag;
    /// "true" hides every camera.
    QString limitRoomVideoFlag;

signals:
    /// Call these to have the tiles and cells that show this user, or anybody, play again. The wall answers.
    void rePlayVideo(const QString& userID);
    void rePlayAllVideo();
    /// Whoever holds a record of this user outside the model changes it. A replay follows.
    void streamingSrcChanged(const QString& userID, const QString& streamingSrc);

private:
    std::unique_ptr<ZoomVideo> m_zoom;
    std::unique_ptr<StreamRelay> m_relay;
    std::unique_ptr<SoundPlayer> m_sounds;
};

} // namespace parlobox
