/*
 * Turns the controls for camera, microphone and sound into changes of the settings, the devices
 * and the running stream. Most handlers first write the setting or flag, then bring the device in
 * line, and last have the stream published anew, since publishing reads what was set before. Some
 * store their value at once; those of the settings window leave that to setting(). The publishing
 * switches also send an event on the bus.
 */
#include "client/streams/DeviceSettings.h"

#include "client/core/Core.h"
#include "client/streams/PublishEvent.h"
#include "client/streams/Streams.h"
#include "platform/media/Microphone.h"

#include <algorithm>
#include <cmath>

namespace parlobox {

namespace {

// Any value other than 0 becomes 0, so the flag ends as 0 or 1.
void flip(Observable<double>& flag) {
    flag = flag() == 0 ? 1 : 0;
}

void change(Core& core, const char* key, auto& setting, auto value) {
    setting = value;
    core.stores.storeSettings({{key, value}});
}

void changeFormat(Microphone* microphone, int SoundFormat::* field, int value) {
    if (!microphone)
        return;
    // The settings are read, changed in one field and written back whole, so the others keep their
    // values.
    MicrophoneSettings settings = microphone->settings();
    settings.format.*field = value;
    microphone->setSettings(settings);
}

} // namespace

DeviceSettings::DeviceSettings(Streams& streams)
    : m_streams(streams), m_core(streams.core), m_settings(streams.core.model.settings), m_devices(streams.devices) {}

void DeviceSettings::setPublishVideo() {
    // The flag is flipped first because publishing reads it to decide what to attach. As
    // pVideoChange() shows, 0 means on.
    flip(m_core.model.self().publishVideoFlag);
    m_streams.localVideo.publishIfNeeded();
    sendPublishVideo();
}

void DeviceSettings::setPublishAudio() {
    flip(m_core.model.self().publishAudioFlag);
    m_streams.localVideo.publishIfNeeded();
    sendPublishAudio();
}

void DeviceSettings::sendPublishVideo() {
    m_core.bus.dispatch(PublishEvent::PUBLISH_VIDEO_EVENT, PublishEvent{m_core.model.live.currentUser()});
}

void DeviceSettings::sendPublishAudio() {
    m_core.bus.dispatch(PublishEvent::PUBLISH_AUDIO_EVENT, PublishEvent{m_core.model.live.currentUser()});
}

void DeviceSettings::doubleClickSelfVideo() {
    // Index 0 goes to 1, and any other, even a stale 5, goes to 0.
    if (m_devices.cameraNames().size() == 2)
        chagePublishCamera(m_settings.camIndex() == 0 ? 1 : 0);
}

void DeviceSettings::chagePublishCamera(int camIndex) {
    chooseCamera(camIndex);
    // Stores the setting as it stands after getCamera(), which need not be the index asked for.
    m_core.stores.storeSettings({{"camIndex", m_settings.camIndex()}});
}

void DeviceSettings::soundHSliderRelease(double volume) {
    // The check for finite numbers is needed because clamp() lets NaN through. A volume of 1.7 is
    // stored as 1.
    if (std::isfinite(volume))
        change(m_core, "soundVolume", m_settings.soundVolume, std::clamp(volume, 0.0, 1.0));
}

void DeviceSettings::gainHSliderRelease(double gain) {
    if (!std::isfinite(gain))
        return;
    // Clamped before it becomes an integer, so a huge value cannot overflow: 250 gives 100.
    change(m_core, "audioGain", m_settings.audioGain, toInt(std::clamp(gain, 0.0, 100.0)));
    applyGain();
}

void DeviceSettings::qHSliderRelease(int quality) {
    change(m_core, "videoQuality", m_settings.videoQuality, quality);
    m_devices.applyQuality();
}

void DeviceSettings::micChange(int micIndex) {
    // With two microphones, -1, 0 and 1 pass; anything else changes and stores nothing.
    if (micIndex < -1 || micIndex >= m_devices.microphoneNames().size())
        return;
    change(m_core, "micIndex", m_settings.micIndex, micIndex);
    m_devices.getEnhancedMic(micIndex);
    m_streams.localVideo.publishIfNeeded();
}

void DeviceSettings::arChange(int audioRate) {
    if (audioRate <= 0)
        return;
    // The rate is stored even when no microphone is open; just the change to the device is skipped
    // then.
    change(m_core, "audioRate", m_settings.audioRate, audioRate);
    changeFormat(m_devices.currentMic, &SoundFormat::rate, audioRate);
}

void DeviceSettings::eqChange(int encodeQuality) {
    change(m_core, "encodeQuality", m_settings.encodeQuality, encodeQuality);
    changeFormat(m_devices.currentMic, &SoundFormat::encodeQuality, encodeQuality);
}

void DeviceSettings::vsaChange(int vsa) {
    // Nothing is restarted: CameraVideo reads the setting each time it samples the frame rate, and
    // adapts while it is 1.
    change(m_core, "vsa", m_settings.vsa, vsa);
}

void DeviceSettings::videoResolution(int width) {
    // Must come before the storing, which writes the width and height held in the settings rather
    // than the argument.
    whChange(width);
    m_core.stores.storeSettings(
        {{"videoModeWitdh", m_settings.videoModeWitdh()}, {"videoModeHeigth", m_settings.videoModeHeigth()}});
}

void DeviceSettings::chooseCamera(int camIndex) {
    m_devices.getCamera(camIndex);
    // When the room does not show the user, the camera is merely selected, and a later publish
    // picks it up.
    if (m_streams.checkNeedPublishMySelf())
        Mic_init();
}

void DeviceSettings::chooseMicrophone(int micIndex) {
    // Choosing the present microphone again must not interrupt the stream.
    if (micIndex == m_settings.micIndex())
        return;
    m_settings.micIndex = micIndex;
    m_devices.getEnhancedMic(micIndex);
    Mic_init();
}

void DeviceSettings::pVideoChange(bool on) {
    m_core.model.self().publishVideoFlag = on ? 0 : 1;
    if (m_streams.checkNeedPublishMySelf())
        Mic_init();
    sendPublishVideo();
}

void DeviceSettings::pAudioChange(bool on) {
    m_core.model.self().publishAudioFlag = on ? 0 : 1;
    Mic_init();
    sendPublishAudio();
}

void DeviceSettings::whChange(int width) {
    m_devices.setCaptureWidth(width);
    if (m_devices.currentCam)
        m_devices.renewBandwidth(*m_devices.currentCam);
    // The servers of a cluster copy a stream to each other, and only take up a new size with a new stream.
    if (m_core.model.connections.isCluster)
        m_streams.localVideo.restartLater();
}

void DeviceSettings::setGainMute() {
    // The earlier gain is not remembered: muting at 70 and unmuting gives DEFAULT_AUDIO_GAIN.
    m_settings.audioGain = m_settings.audioGain() == 0 ? DEFAULT_AUDIO_GAIN : 0;
    applyGain();
}

void DeviceSettings::setting() {
    // Volume, gain and vsa are left out; their own handlers store them, so a gain muted by
    // setGainMute() is not stored here.
    m_core.stores.storeSettings({{"camIndex", m_settings.camIndex()},
                                 {"micIndex", m_settings.micIndex()},
                                 {"videoModeWitdh", m_settings.videoModeWitdh()},
                                 {"videoModeHeigth", m_settings.videoModeHeigth()},
                                 {"videoModeFPS", m_settings.videoModeFPS()},
                                 {"videoQuality", m_settings.videoQuality()},
                                 {"videoKeyFrame", m_settings.videoKeyFrame()},
                                 {"audioRate", m_settings.audioRate()},
                                 {"encodeQuality", m_settings.encodeQuality()},
                                 {"silenceLevel", m_settings.silenceLevel()},
                                 {"ssQuality", m_settings.ssQuality()}});
}

void DeviceSettings::setDefault() {
    const XmlElement& webConfig = m_core.model.webConfig;
    m_settings.videoQuality = webConfig.whole("defaultQuality");
    m_settings.audioRate = webConfig.whole("defaultAudioRate");
    m_settings.encodeQuality = webConfig.whole("defaultEncodeQuality");
    // Writes every key of setting(), so a camera or microphone chosen but not yet stored is stored
    // as well. The open devices are not touched here.
    setting();
}

void DeviceSettings::Mic_init() {
    m_streams.localVideo.publishIfNeeded();
    // Sent after the publishing, and also when no stream was needed.
    emit m_streams.rePlayVideo(m_core.model.self().id());
}

void DeviceSettings::applyGain() {
    if (m_devices.currentMic)
        m_devices.currentMic->setGain(m_settings.audioGain());
}

} // namespace parlobox
