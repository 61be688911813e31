#pragma once

#include "client/streams/QualityAdapter.h"
#include "platform/amf/Value.h"
#include "platform/system/Clock.h"
#include "platform/system/Observable.h"

#include <functional>
#include <memory>

namespace parlobox {

struct Core;
class MediaEngine;
struct OutStream;

/// Publishes the own camera and microphone as one live stream, to the media server or straight to peers.
/// It stops by itself when the connections are closed or the stay ends.
class CameraVideo : public QObject {
    Q_OBJECT

public:
    /// Whether a cell of the wall of the room's present mode shows this user.
    using WallLookup = std::function<bool(const QString& userID)>;

    static constexpr Milliseconds REPUBLISH_DELAY = 3000ms;

    CameraVideo(Core& core, MediaEngine& media, Devices& devices);
    ~CameraVideo() override;

    /// Whether the room shows the own user: as host or speaker in the Train mode, else in a cell of the wall.
    bool checkNeedPublishMySelf() const;
    void setWallLookup(WallLookup lookup) { m_isOnWall = std::move(lookup); }

    /// Publishes anew, with the present devices, bans and switches.
    void publishStream();
    void stopPublishStream();
    bool isPublishing() const { return m_outStream != nullptr; }

    // These ask checkNeedPublishMySelf() first.
    void publishIfNeeded();
    void stopUnlessNeeded();
    /// The one way to publish after a delay: it asks when the delay is over, and leaving the room cancels it.
    void publishLater(Milliseconds delay);
    /// Stops now and publishes after REPUBLISH_DELAY, which gives the servers time to forget the old stream.
    void restartLater();

    /// 0 to 50.
    Observable<double> localMicActivityLevel;

private:
    void openLocalDevice();
    void attachDevices();
    void executeTask();
    Object metadata() const;
    void adaptQuality();
    void onStatus(const Value& info);
    void rePublishVideoStream();

    Core& m_core;
    MediaEngine& m_media;
    Devices& m_devices;
    WallLookup m_isOnWall;
    QualityAdapter m_adapter;
    std::unique_ptr<OutStream> m_outStream;
    Timer m_rePublishVideoStreamTimer;
    bool m_rePublishVideoStreamOk = false;
    bool m_openDeviceFlag = false;
    bool m_halfRate = false;
};

} // namespace parlobox
