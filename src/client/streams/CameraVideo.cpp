/*
 * Runs the user's one outgoing stream, which is replaced as a whole whenever devices or quality
 * change. The room's mode and the wall lookup decide whether it is needed, and publishStream()
 * then opens the devices, attaches those that may send and publishes. While it runs, each tick
 * sends metadata and every second tick samples the frame rate, which may start it anew. A name
 * that the server refuses leads to a stop, a wait and a retry. Delayed calls are bound to the
 * stay's scope.
 */
#include "client/streams/CameraVideo.h"

#include "client/core/Core.h"
#include "client/streams/Devices.h"
#include "client/streams/OutStream.h"
#include "client/streams/StreamRules.h"
#include "platform/media/Camera.h"
#include "platform/media/Microphone.h"

namespace parlobox {

namespace {

// The two run one after the other: the retry timer starts when the first wait is over.
constexpr Milliseconds BAD_NAME_WAIT = 8000ms;
constexpr Milliseconds BAD_NAME_RETRY = 6000ms;

} // namespace

CameraVideo::CameraVideo(Core& core, MediaEngine& media, Devices& devices)
    : m_core(core),
      m_media(media),
      m_devices(devices),
      m_adapter(devices, core.model.settings),
      m_rePublishVideoStreamTimer(core.clock) {
    connect(&core.ticker, &Ticker::executeTask, this, &CameraVideo::executeTask);
    connect(&core.stay, &Stay::disconnected, this, &CameraVideo::stopPublishStream);
    connect(&core.stay, &Stay::ended, this, &CameraVideo::stopPublishStream);
    // A ban or a switch holds from the moment it is set, whether or not a new stream follows.
    observe(
        this, [&model = core.model] { return std::pair(maySendVideo(model.self()), maySendAudio(model.self())); },
        [this](auto) { attachDevices(); });
}

// Defined here because the header knows OutStream by declaration alone, and unique_ptr needs the
// whole type to delete it.
CameraVideo::~CameraVideo() = default;

bool CameraVideo::checkNeedPublishMySelf() const {
    const QmliveModelLocator& model = m_core.model;
    if (!model.live.currentRoom())
        return false;
    const double mode = model.room().roomMode();
    if (mode == ROOM_MODE_0)
        return model.self().isServer() || model.isSelf(model.live.currentMicUser());
    // Without a lookup set, or in a mode other than these, the answer is no.
    return (mode == ROOM_MODE_1 || mode == ROOM_MODE_2) && m_isOnWall && m_isOnWall(model.self().id());
}

void CameraVideo::publishStream() {
    // The stored device choice is opened on the first call alone; later calls use what Devices
    // holds by then.
    if (!std::exchange(m_openDeviceFlag, true))
        openLocalDevice();
    // The old stream goes first because the new one is published under the user's same stream
    // name. If no device is found below, nothing is left running.
    if (m_outStream)
        stopPublishStream();
    if (!m_devices.currentCam && !m_devices.currentMic)
        return;
    m_outStream = OutStream::open(m_core.model, m_media);
    if (!m_outStream)
        return;
    attachDevices();
    // Devices and the status handler are in place before publish(), so the stream starts with its
    // sources and no answer is missed.
    connect(&m_outStream->stream, &NetStream::netStatus, this, &CameraVideo::onStatus);
    m_adapter.restart();
    m_halfRate = false;
    m_outStream->stream.publish(streamName(m_core.model, m_core.model.self()));
}

void CameraVideo::stopPublishStream() {
    // Stopping also ends a running retry timer, so it cannot bring the stream back.
    m_rePublishVideoStreamTimer.stop();
    m_outStream.reset();
    localMicActivityLevel = 0;
}

// A running stream is replaced, not kept, which is how a changed device or switch takes effect. If
// the stream is not needed, a running one is left as it is; stopUnlessNeeded() ends it.
void CameraVideo::publishIfNeeded() {
    if (checkNeedPublishMySelf())
        publishStream();
}

void CameraVideo::stopUnlessNeeded() {
    if (!checkNeedPublishMySelf())
        stopPublishStream();
}

void CameraVideo::publishLater(Milliseconds delay) {
    m_core.clock.after(delay, m_core.stay.scope(), [this] { publishIfNeeded(); });
}

void CameraVideo::restartLater() {
    if (!checkNeedPublishMySelf())
        return;
    stopPublishStream();
    publishLater(REPUBLISH_DELAY);
}

void CameraVideo::openLocalDevice() {
    QmliveModelLocator& model = m_core.model;
    // The lines below dereference currentCam, so they rely on a successful getCamera() having set
    // it.
    if (m_devices.currentCam || m_devices.getCamera(model.settings.camIndex())) {
        model.self().hasCamera = 1;
        m_devices.applyMode(*m_devices.currentCam);
        m_devices.renewBandwidth(*m_devices.currentCam);
    }
    // A stored index can lie far beyond the list once headsets are unplugged; that must not leave the user mute.
    if (m_devices.currentMic || m_devices.getEnhancedMic(model.settings.micIndex()) || m_devices.getEnhancedMic())
        model.self().hasMic = 1;
}

void CameraVideo::attachDevices() {
    if (!m_outStream)
        return;
    const User& self = m_core.model.self();
    // Null detaches a device while the stream itself goes on, so a lifted ban needs no new stream.
    m_outStream->publisher.attachCamera(maySendVideo(self) ? m_devices.currentCam : nullptr);
    m_outStream->publisher.attachMicrophone(maySendAudio(self) ? m_devices.currentMic : nullptr);
}

void CameraVideo::executeTask() {
    if (!m_outStream)
        return;
    // Halved to fit the range of 0 to 50: a level of 84 becomes 42.
    localMicActivityLevel = m_devices.currentMic ? m_devices.currentMic->activityLevel() / 2.0 : 0;
    m_outStream->stream.send("@setDataFrame", {"onMetaData", metadata()});
    // publishStream() sets this to false, so the first tick makes it true and skips, and the
    // second makes it false and samples.
    m_halfRate = !m_halfRate;
    if (!m_halfRate)
        adaptQuality();
}

Object CameraVideo::metadata() const {
    // The publisher's devices are asked, not Devices, so a banned camera is reported as absent
    // although it is plugged in.
    const auto isLive = [](const auto* device) { return device && !device->isMuted(); };
    return {{"hasCamera", isLive(m_outStream->publisher.camera())},
            {"hasMic", isLive(m_outStream->publisher.microphone())},
            {"micActivityLevel", localMicActivityLevel()}};
}

void CameraVideo::adaptQuality() {
    const double fps = m_outStream->publisher.currentFPS();
    // sample() stands last so that it sees no reading of 0 and none while the setting is off.
    // publishStream() replaces m_outStream, so nothing may hold on to the old stream after this.
    if (fps > 0 && m_core.model.settings.vsa() == 1 && m_devices.currentCam && m_adapter.sample(fps))
        publishStream();
}

void CameraVideo::onStatus(const Value& info) {
    if (info["code"] == status::PUBLISH_START) {
        m_rePublishVideoStreamOk = true;
        m_rePublishVideoStreamTimer.stop();
    } else if (info["code"] == status::PUBLISH_BAD_NAME) {
        // The server still holds the name for an earlier connection of ours, and will let go of it in time.
        m_rePublishVideoStreamOk = false;
        stopPublishStream();
        m_core.clock.after(BAD_NAME_WAIT, m_core.stay.scope(), [this] { rePublishVideoStream(); });
    }
}

void CameraVideo::rePublishVideoStream() {
    m_rePublishVideoStreamTimer.start(BAD_NAME_RETRY, [this] {
        // The flag is read when the timer fires, so a stream that has started meanwhile is not
        // replaced.
        if (!m_rePublishVideoStreamOk)
            publishIfNeeded();
    });
}

} // namespace parlobox
