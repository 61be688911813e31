/*
 * Connects Qt's cameras and the shared sound system to the driver interfaces. A camera is looked
 * up by its id at each start, set to the nearest mode it offers, and its frames go through a
 * FrameConverter to the sink. A microphone's reader holds a pipe from SystemSound and passes on
 * its samples, noting on the way whether access was refused.
 */
#include "platform/media/capture/SystemDevices.h"

#include "platform/media/capture/FrameConverter.h"

#include <QCamera>
#include <QDir>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoSink>

#include <algorithm>
#include <tuple>

namespace parlobox::media {

namespace {

/// The cheapest of a camera's modes that gives the size and the rate, or else the nearest.
QCameraFormat bestFormat(const QCameraDevice& device, QSize size, double fps) {
    // Tuples compare from the left and false comes first: rate, then covering the size, then the
    // difference in pixels, and JPEG only as a tie-breaker. For 640x480 at 30 fps, a JPEG mode of
    // 800x600 at 30 beats 1280x720 at 30, and both beat 640x480 at 15. The added 1 lets 29.97 pass
    // for 30.
    const auto cost = [&](const QCameraFormat& format) {
        const QSize offered = format.resolution();
        const int spare = offered.width() * offered.height() - size.width() * size.height();
        return std::tuple(format.maxFrameRate() + 1 < fps, offered.expandedTo(size) != offered, std::abs(spare),
                          format.pixelFormat() == QVideoFrameFormat::Format_Jpeg);
    };
    const QList<QCameraFormat> formats = device.videoFormats();
    // The minimum of an empty range is undefined, hence the check.
    return formats.isEmpty() ? QCameraFormat() : std::ranges::min(formats, {}, cost);
}

class SystemCamera final : public CameraDriver {
public:
    SystemCamera(WorkerPool& pool, QByteArray id) : m_pool(pool), m_id(std::move(id)) {}

    void start(QSize size, double fps, std::shared_ptr<PictureSink> sink) override {
        stop();
        const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
        const auto device = std::ranges::find(devices, m_id, &QCameraDevice::id);
        if (device == devices.end())
            return;
        m_isRefused = false;
        m_capture = std::make_unique<Capture>(*device);
        const auto converter = std::make_shared<FrameConverter>(m_pool, size, fps, std::move(sink));
        // With the capture's own sink as context, the converter is called on the thread that the
        // sink lives in, which keeps offer() to one thread, and the connection ends with the
        // capture.
        QObject::connect(&m_capture->sink, &QVideoSink::videoFrameChanged, &m_capture->sink,
                         [converter](const QVideoFrame& frame) { converter->offer(frame, now()); });
        QObject::connect(&m_capture->camera, &QCamera::errorOccurred, &m_capture->sink, [this] { m_isRefused = true; });
        m_capture->camera.setCameraFormat(bestFormat(*device, size, fps));
        m_capture->camera.start();
    }

    void stop() override { m_capture.reset(); }
    bool isRefused() const override { return m_isRefused; }

private:
    struct Capture {
        explicit Capture(const QCameraDevice& device) : camera(device) {
            session.setCamera(&camera);
            session.setVideoSink(&sink);
        }
        ~Capture() { camera.stop(); }

        // Members go in reverse order, so the session is destroyed before the camera and the sink
        // that it points to.
        QVideoSink sink;
        QCamera camera;
        QMediaCaptureSession session;
    };

    WorkerPool& m_pool;
    QByteArray m_id;
    bool m_isRefused = false;
    std::unique_ptr<Capture> m_capture;
};

class SystemMicrophone final : public MicrophoneDriver {
public:
    explicit SystemMicrophone(QByteArray id) : m_id(std::move(id)) {}

    Reader open() override {
        // The reader writes to this driver, which must therefore outlive it.
        return [this, pipe = SystemSound::instance().openMicrophone(m_id)] {
            m_isRefused = pipe->isRefused.load();
            return pipe->read();
        };
    }
    bool hearsSpeaker() const override { return true; }
    bool isRefused() const override { return m_isRefused; }

private:
    QByteArray m_id;
    // Atomic, because the reader sets it on the capture thread while others may ask.
    std::atomic<bool> m_isRefused = false;
};

} // namespace

std::vector<DeviceInfo> listSystemCameras() {
    // Qt's camera backend takes long to load, and is of no use without a video device.
    if (QDir("/dev").entryList({"video*"}, QDir::System).isEmpty())
        return {};
    // Asking for cameras also starts Qt's sound backend, which must first be given to its own thread.
    if (!SystemSound::instance().microphones())
        return {};
    // A machine without microphones gets here too: the test above asks whether there is an answer,
    // not whether the list has entries.
    std::vector<DeviceInfo> cameras;
    for (const QCameraDevice& device : QMediaDevices::videoInputs())
        cameras.push_back({device.id(), device.description(), device.isDefault()});
    return cameras;
}

std::unique_ptr<CameraDriver> makeSystemCamera(WorkerPool& pool, const QByteArray& id) {
    return std::make_unique<SystemCamera>(pool, id);
}

std::vector<DeviceInfo> listSystemMicrophones() {
    // No answer from the sound system counts as no microphones.
    return SystemSound::instance().microphones().value_or(std::vector<DeviceInfo>());
}

std::unique_ptr<MicrophoneDriver> makeSystemMicrophone(const QByteArray& id) {
    return std::make_unique<SystemMicrophone>(id);
}

} // namespace parlobox::media
