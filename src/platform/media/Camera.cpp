#include "platform/media/Camera.h"

#include "platform/media/capture/Drivers.h"
#include "platform/media/picture/PictureFeed.h"

#include <algorithm>
#include <utility>

namespace parlobox {

namespace {

constexpr int MAX_BANDWIDTH = 16 << 20;

/// H.264 wants even sizes.
int validSide(int pixels, int fallback) {
    return pixels > 0 ? std::clamp(pixels, 16, 4096) / 2 * 2 : fallback;
}

} // namespace

Camera::Camera(MediaEngine& engine, QString name, std::unique_ptr<media::CameraDriver> driver)
    : VideoSource(engine), m_name(std::move(name)), m_driver(std::move(driver)) {}

Camera::~Camera() = default;

bool Camera::isMuted() const {
    return m_driver->isRefused();
}

void Camera::setMode(int width, int height, double fps) {
    const CameraSettings defaults;
    CameraSettings settings = m_settings;
    settings.size = {validSide(width, defaults.size.width()), validSide(height, defaults.size.height())};
    settings.fps = fps > 0 ? std::clamp(fps, 1.0, 60.0) : defaults.fps;
    apply(settings);
}

void Camera::setKeyFrameInterval(int frames) {
    CameraSettings settings = m_settings;
    settings.keyFrameInterval = std::clamp(frames, 1, 300);
    apply(settings);
}

void Camera::setQuality(int bandwidth, int quality) {
    CameraSettings settings = m_settings;
    settings.bandwidth = std::clamp(bandwidth, 0, MAX_BANDWIDTH);
    settings.quality = std::clamp(quality, 0, 100);
    apply(settings);
}

void Camera::apply(const CameraSettings& settings) {
    const CameraSettings before = std::exchange(m_settings, settings);
    if (isCapturing() && (settings.size != before.size || settings.fps != before.fps))
        m_driver->start(settings.size, settings.fps, feed());
    if (settings != before)
        emit settingsChanged();
}

void Camera::addUser() {
    if (m_users++ > 0)
        return;
    // A picture from the last time must not flash up in a new preview.
    feed()->forgetPicture();
    m_driver->start(m_settings.size, m_settings.fps, feed());
}

void Camera::removeUser() {
    if (--m_users == 0)
        m_driver->stop();
}

} // namespace parlobox
