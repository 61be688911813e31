/*
 * Chooses the camera and microphone in use and pushes the model's settings onto them. getCamera()
 * and getEnhancedMic() take a device from the media engine, remember it in currentCam or
 * currentMic, and write an index back to the settings. The bandwidth cap passes through
 * videoBandwidth: renewBandwidth() works it out from the capture width and applyQuality() reuses
 * the stored number, so a new size needs a renewal before the cap fits it.
 */
#include "client/streams/Devices.h"

#include "client/core/Core.h"
#include "client/streams/VideoModes.h"
#include "platform/media/Camera.h"
#include "platform/media/MediaEngine.h"
#include "platform/media/Microphone.h"

#include <algorithm>

namespace parlobox {

namespace {

constexpr Milliseconds SILENCE_TIMEOUT = 2000ms;
constexpr Milliseconds ECHO_PATH = 128ms;

// An unknown name falls back to Speex, which then also gets noise suppression in
// microphoneSettings().
SoundCodec codecNamed(const QString& micCodec) {
    if (micCodec == u"NELLYMOSER")
        return SoundCodec::Nellymoser;
    if (micCodec == u"PCMA")
        return SoundCodec::Pcma;
    return micCodec == u"PCMU" ? SoundCodec::Pcmu : SoundCodec::Speex;
}

} // namespace

Camera* Devices::getCamera(int index) {
    const int usable = usableCamera(index);
    const bool listed = index >= 0 && index < cameraNames().size();
    currentCam = usable < 0 ? nullptr : m_media.camera(usable);
    // With no usable camera, a request for a listed one is still remembered: if the screen-capture
    // camera at 0 is the sole one, getCamera(0) returns null yet stores 0, whereas getCamera(-1)
    // stores -1.
    m_core.model.settings.camIndex = usable < 0 && listed ? index : usable;
    return currentCam;
}

int Devices::usableCamera(int index) const {
    const QStringList names = cameraNames();
    if (index >= 0 && index < names.size() && judgeVideoCamera(names[index]))
        return index;
    // With the screen-capture camera at 0 and two others behind it, requests for 0, -1 and 3 all
    // end at 1.
    const auto first = std::ranges::find_if(names, [this](const QString& name) { return judgeVideoCamera(name); });
    return first == names.end() ? -1 : int(first - names.begin());
}

bool Devices::judgeVideoCamera(const QString& name) const {
    return name != m_core.model.config.camSSName;
}

Microphone* Devices::getEnhancedMic(int index) {
    const auto count = microphoneNames().size();
    // An index equal to the count still gets the default. With two microphones, 0 and 1 pick one,
    // -1 and 2 ask for the default, and 3 returns null.
    if (count == 0 || index > count)
        return nullptr;
    Microphone* microphone = m_media.microphone(index >= 0 && index < count ? index : -1);
    if (!microphone)
        return nullptr;
    microphone->setSettings(microphoneSettings());
    currentMic = microphone;
    m_core.model.settings.micIndex = index;
    return microphone;
}

MicrophoneSettings Devices::microphoneSettings() const {
    const Settings& settings = m_core.model.settings;
    const SoundCodec codec = codecNamed(settings.micCodec());
    return {.format = {.codec = codec,
                       .rate = settings.audioRate(),
                       .encodeQuality = settings.encodeQuality(),
                       .framesPerPacket = 2},
            .noiseSuppressionLevel = codec == SoundCodec::Speex ? DEFAULT_NOISE_SUPPRESSION_LEVEL : 0,
            .gain = settings.audioGain(),
            .silenceLevel = settings.silenceLevel(),
            .silenceTimeout = SILENCE_TIMEOUT,
            .echoPath = ECHO_PATH};
}

bool Devices::judgeMuted() const {
    if (m_core.model.currentPlatform != QLatin1String(PLATFORM_DESKTOP))
        return false;
    const Camera* camera = m_media.camera();
    const Microphone* microphone = m_media.microphone();
    return (camera && camera->isMuted()) || (microphone && microphone->isMuted());
}

// The cap applies while pi is 0. If 10000 is configured, width 640 has factor 2 and gets 20000; a
// width off the ladder gets 0.
int Devices::getDefaultVideoBandwidth(int width) const {
    const VideoMode* mode = findVideoMode(width);
    return pi == 0 && mode ? toInt(mode->bandwidthFactor * m_core.model.config.defaultVideoBandwidth) : 0;
}

void Devices::setCaptureWidth(int width) {
    Settings& settings = m_core.model.settings;
    // Both lookups use the same argument, so width and height come from one rung: 500 is not on
    // the ladder and gives 320 by 240. videoBandwidth keeps its old value here.
    settings.videoModeWitdh = getDefaultVideoModeWidth(width);
    settings.videoModeHeigth = getDefaultVideoModeHeight(width);
    if (currentCam)
        currentCam->setMode(settings.videoModeWitdh(), settings.videoModeHeigth(), settings.videoModeFPS());
}

void Devices::applyMode(Camera& camera) const {
    const Settings& settings = m_core.model.settings;
    camera.setMode(settings.videoModeWitdh(), settings.videoModeHeigth(), settings.videoModeFPS());
    camera.setKeyFrameInterval(settings.videoKeyFrame());
}

void Devices::applyQuality() const {
    if (currentCam)
        currentCam->setQuality(videoBandwidth, m_core.model.settings.videoQuality());
}

void Devices::renewBandwidth(Camera& camera) {
    const Settings& settings = m_core.model.settings;
    videoBandwidth = getDefaultVideoBandwidth(settings.videoModeWitdh());
    camera.setQuality(videoBandwidth, settings.videoQuality());
}

QStringList Devices::cameraNames() const {
    return m_media.cameraNames();
}

QStringList Devices::microphoneNames() const {
    return m_media.microphoneNames();
}

std::vector<DeviceChoice> Devices::camData() const {
    std::vector<DeviceChoice> choices;
    for (QString label : cameraNames()) {
        if (label == u"0")
            label = m_core.lang.getString("UISettingWin_AfterCamera");
        else if (label == u"1")
            label = m_core.lang.getString("UISettingWin_FrontCamera");
        // The size before the push equals this camera's own index, because no camera is skipped,
        // not even the screen-capture one.
        choices.push_back({label, int(choices.size())});
    }
    return choices;
}

std::vector<DeviceChoice> Devices::micData() const {
    const QStringList names = microphoneNames();
    const char* first = names.isEmpty() ? "UISettingWin_CurrentlyNoMicrophone" : "UISettingWin_SystemDefaultMicrophone";
    // getEnhancedMic() reads -1 as the default microphone, so the indices of this list can be
    // handed to it unchanged.
    std::vector<DeviceChoice> choices{{m_core.lang.getString(first), -1}};
    for (int index = 0; index < names.size(); ++index)
        choices.push_back({names[index], index});
    return choices;
}

QString Devices::selectOtherCamera(const QString& name) const {
    return m_core.lang.getStrings(
        judgeVideoCamera(name) ? "UISettingWin_HandwriteCamera" : "UISettingWin_ShareScreenCamera", name);
}

} // namespace parlobox
