/*
 * Moves settings, chat font and chosen server between the device's records and the model. Settings
 * and font both go through load, which lays the stored fields over a full set of defaults, so a
 * record that lacks a field still fills the model completely. The server has a record of its own,
 * in which an empty text stands for the built-in domain.
 */
#include "client/core/DeviceStores.h"

#include "client/core/Lang.h"
#include "client/core/QmliveModelLocator.h"

namespace parlobox {

void DeviceStores::getSettingLSO() {
    // The defaults are built even when a record exists, because they supply the fields it lacks.
    assign(m_model.settings, load(m_model.config.settingLocalSOName(), firstRunSettings()));
}

void DeviceStores::storeSettings(const Object& changes) {
    update(m_model.config.settingLocalSOName(), changes);
}

void DeviceStores::getFontLSO() {
    // A language must be current by now. Without one the family is "", and a first run would store
    // that.
    const Object defaults{{"fontFamily", m_lang.getString("QmliveModelLocator_SimSun")},
                          {"fontSize", 12},
                          {"fontWeight", 0},
                          {"fontItalic", 0},
                          {"fontUnderline", 0},
                          {"fontColor", 0}};
    assign(m_model.font, load(m_model.config.fontLocalSOName(), defaults));
}

void DeviceStores::getServerLSO() {
    // Without a record the model keeps the server it already has.
    if (const auto record = getLocalShareObj(serverLocalSOName()))
        m_model.launch.server = (*record)["server"].toString();
}

void DeviceStores::setServerLSO(const QString& server) {
    // The model gets the same normalised value as the record, so both hold "" when the built-in
    // domain is chosen.
    m_model.launch.server = server == m_model.deployment.QM_DOMAIN ? QString() : server;
    setLocalShareObj(serverLocalSOName(), {{"server", m_model.launch.server()}});
}

Object DeviceStores::load(const QString& name, Object defaults) {
    const auto stored = getLocalShareObj(name);
    // Only a missing record is written, which gives storeSettings something to update. An existing
    // one is merged in memory: a font record with just fontSize 14 returns 14 and the other five
    // defaults, and stays as it is on the device.
    if (!stored)
        setLocalShareObj(name, defaults);
    else
        for (const auto& [key, value] : *stored)
            if (!value.isAbsent())
                defaults.set(key, value);
    return defaults;
}

Object DeviceStores::firstRunSettings() const {
    const XmlElement& webConfig = m_model.webConfig;
    // Camera and microphone start from what the model holds at this moment, not from the
    // configuration.
    return {{"camIndex", m_model.settings.camIndex()},
            {"micIndex", m_model.settings.micIndex()},
            // The first chat connection chooses the capture size.
            {"videoModeWitdh", ""},
            {"videoModeHeigth", ""},
            {"videoQuality", webConfig.whole("defaultQuality")},
            {"videoKeyFrame", webConfig.number("defaultVideoKeyFrameInterval")},
            {"micCodec", m_model.config.defaultMicCodec},
            {"audioGain", DEFAULT_AUDIO_GAIN},
            {"audioRate", webConfig.number("defaultAudioRate")},
            {"encodeQuality", webConfig.number("defaultEncodeQuality")},
            {"silenceLevel", webConfig.number("defaultSilenceLevel")},
            {"noiseSuppressionLevel", DEFAULT_NOISE_SUPPRESSION_LEVEL},
            {"ssQuality", webConfig.whole("camSSQuality")},
            {"camHWQuality", webConfig.whole("camHWQuality")},
            {"soundVolume", DEFAULT_SOUND_VOLUME},
            {"isAudioAndVideoSet", true},
            {"shieldTurnoverFlag", true},
            {"shieldEnterSoundFlag", true},
            {"shieldSystemInfoFlag", false},
            {"messageRemindingFlag", true},
            {"vsa", 0},
            {"camSSSize", "maxScreen"},
            {"exitType", 0},
            {"notAlert", 0}};
}

QString DeviceStores::serverLocalSOName() const {
    // With the domain in the name, builds for different domains do not read each other's choice.
    return "serverLocalSO" + m_model.deployment.QM_DOMAIN;
}

} // namespace parlobox
