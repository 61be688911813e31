#pragma once

#include "platform/media/MediaSettings.h"
#include "platform/media/VideoSource.h"

#include <memory>

namespace parlobox {

namespace media {
class CameraDriver;
} // namespace media

/// A camera. It captures only while it has a viewer or a publisher, and they all share that one capture.
/// Every setting takes effect at once, also while publishing; values out of range are brought into range.
class Camera final : public VideoSource {
    Q_OBJECT

public:
    Camera(MediaEngine& engine, QString name, std::unique_ptr<media::CameraDriver> driver);
    ~Camera() override;

    QString name() const { return m_name; }
    /// True if the system refused the device when it was last opened.
    bool isMuted() const;
    bool isCapturing() const { return m_users > 0; }

    const CameraSettings& settings() const { return m_settings; }
    void setMode(int width, int height, double fps);
    void setKeyFrameInterval(int frames);
    void setQuality(int bandwidth, int quality);

signals:
    void settingsChanged();

private:
    friend class StreamPublisher;
    void apply(const CameraSettings& settings);
    void addUser() override;
    void removeUser() override;

    QString m_name;
    std::unique_ptr<media::CameraDriver> m_driver;
    CameraSettings m_settings;
    int m_users = 0;
};

} // namespace parlobox
