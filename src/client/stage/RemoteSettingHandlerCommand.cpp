#include "client/stage/RemoteSettingHandlerCommand.h"

#include "client/stage/StageContext.h"
#include "client/streams/Streams.h"
#include "client/streams/VideoModes.h"
#include "client/wall/Wall.h"
#include "client/wall/WallEvents.h"

namespace parlobox {

namespace {

/// The top of the ladder of capture sizes is not offered from afar.
constexpr int LAST_REMOTE_RESOLUTION = 6;
constexpr int USUAL_RESOLUTION = 2;

struct WholeSetting {
    const char* code;
    void (DeviceSettings::*apply)(int);
};

constexpr WholeSetting WHOLE_SETTINGS[] = {
    {"camChange", &DeviceSettings::chagePublishCamera},
    {"micChange", &DeviceSettings::micChange},
    {"qChange", &DeviceSettings::qHSliderRelease},
    {"vsaChange", &DeviceSettings::vsaChange},
    {"arChange", &DeviceSettings::arChange},
    {"eqChange", &DeviceSettings::eqChange},
};

int widthOfResolution(int index) {
    return VIDEO_MODES[index >= 0 && index <= LAST_REMOTE_RESOLUTION ? index : USUAL_RESOLUTION].width;
}

/// "name|index" for each device, between commas.
QString numbered(QStringList names, int firstIndex = 0) {
    for (QString& name : names)
        name += '|' + QString::number(firstIndex++);
    return names.join(',');
}

QString text(const Value& value) {
    return value.toString();
}

} // namespace

RemoteSettingHandlerCommand::RemoteSettingHandlerCommand(StageContext& stage) : m_stage(stage) {
    stage.handle(RemoteSettingEvent::REMOTE_SETTING_EVENT, this, &RemoteSettingHandlerCommand::execute);
}

void RemoteSettingHandlerCommand::execute(const Value& message) {
    const auto request = parse<RemoteSettingEvent>(message);
    if (!m_stage.isSelf(request.userID))
        return;
    DeviceSettings& settings = m_stage.streams.settings;
    if (request.settingCode == "getSetting") {
        getSetting(request);
    } else if (request.settingCode == "getRemoteCamera") {
        getRemoteCamera(request, message["userName"].toText());
    } else if (request.settingCode == "setDefault" && settings.uiSettingWin) {
        settings.setDefault();
        getSetting(request);
    } else {
        change(request.settingCode, request.settingValue);
    }
}

void RemoteSettingHandlerCommand::change(const QString& code, const Text& value) {
    DeviceSettings& settings = m_stage.streams.settings;
    const double number = value.isNull() ? NaN : toNumber(value.str());
    for (const WholeSetting& setting : WHOLE_SETTINGS)
        if (code == setting.code)
            (settings.*setting.apply)(toInt(number));

    if (code == u"videoResolution") {
        settings.videoResolution(widthOfResolution(toInt(number)));
    } else if (code == u"btChange") {
        m_stage.live.bufferTime = toInt(number);
        m_stage.setHostBufferTime();
    } else if (code == u"soundVolume") {
        settings.soundHSliderRelease(number);
    } else if (code == u"micGain") {
        settings.gainHSliderRelease(number);
    } else if (code == u"pVideoChange") {
        switchCamera(value == "true");
    } else if (code == u"pAudioChange") {
        switchMicrophone(value == "true");
    } else if (code == u"bandwidthModeChange") {
        m_stage.wall.setBandwidthMode(value == "true");
    }
}

void RemoteSettingHandlerCommand::switchCamera(bool on) {
    m_stage.self().hasCamera = on ? 1 : 0;
    m_stage.streams.settings.pVideoChange(on);
    m_stage.core.stores.storeSettings({{"publishVideoFlag", m_stage.self().publishVideoFlag()}});
}

void RemoteSettingHandlerCommand::switchMicrophone(bool on) {
    m_stage.self().hasMic = on ? 1 : 0;
    m_stage.streams.settings.pAudioChange(on);
    m_stage.core.stores.storeSettings({{"publishAudioFlag", m_stage.self().publishAudioFlag()}});
}

void RemoteSettingHandlerCommand::getSetting(const RemoteSettingEvent& request) {
    const Settings& settings = m_stage.core.model.settings;
    const Devices& devices = m_stage.streams.devices;
    const User& self = m_stage.self();
    const QStringList systemDefault{m_stage.core.lang.getString("UISettingWin_SystemDefaultMicrophone")};
    reply(request, "setSetting",
          {{"videoModeWitdh", text(settings.videoModeWitdh())},
           {"videoQuality", text(settings.videoQuality())},
           {"ssQuality", text(settings.ssQuality())},
           {"camHWQuality", text(settings.camHWQuality())},
           {"bufferTime", text(m_stage.live.bufferTime())},
           {"audioRate", text(settings.audioRate())},
           {"encodeQuality", text(settings.encodeQuality())},
           {"soundVolume", text(settings.soundVolume())},
           {"audioGain", text(settings.audioGain())},
           {"publishVideoFlag", text(self.publishVideoFlag())},
           {"publishAudioFlag", text(self.publishAudioFlag())},
           {"bandwidthMode", text(m_stage.live.cbBandwidthMode())},
           {"avHardwareDisable", self.avHardwareDisable()},
           {"pi", devices.pi},
           {"vsa", settings.vsa()},
           {"micCodec", settings.micCodec()},
           {"muted", devices.judgeMuted() ? 1 : 0},
           {"uid", request.userID},
           {"ssCameraFlag", "0"},
           {"camIndex", settings.camIndex()},
           {"micIndex", settings.micIndex()},
           {"camNames", numbered(devices.cameraNames())},
           {"micNames", numbered(systemDefault + devices.microphoneNames(), -1)},
           {"remoteLines", remoteLines()}});
}

void RemoteSettingHandlerCommand::getRemoteCamera(const RemoteSettingEvent& request, const Text& userName) {
    reply(
        request, "setRemoteCamera",
        {{"camNames", numbered(m_stage.streams.devices.cameraNames())}, {"uID", request.userID}, {"uName", userName}});
}

void RemoteSettingHandlerCommand::reply(const RemoteSettingEvent& request, const char* settingCode,
                                        const Object& report) {
    m_stage.core.bus.dispatch(RemoteSettingEvent::REMOTE_SETTING_EVENT,
                              RemoteSettingEvent{.settingCode = settingCode,
                                                 .settingUserID = request.userID,
                                                 .settingValue = request.settingValue,
                                                 .userID = request.settingUserID,
                                                 .settingObject = report});
}

QString RemoteSettingHandlerCommand::remoteLines() const {
    const Connections& connections = m_stage.core.model.connections;
    QStringList lines;
    for (const LineOption& line : connections.lineList)
        lines.append(QStringList{line.title(), line.rtmp(), m_stage.self().id(), connections.rtmptVideo}.join('|'));
    return lines.join('@');
}

} // namespace parlobox
