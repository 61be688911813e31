#pragma once

#include "platform/amf/Numbers.h"
#include "platform/system/Observable.h"

namespace parlobox {

inline constexpr int DEFAULT_AUDIO_GAIN = 50;
inline constexpr int DEFAULT_NOISE_SUPPRESSION_LEVEL = -30;
inline constexpr double DEFAULT_SOUND_VOLUME = 0.8;

/// The user's media and display settings, as DeviceStores loads them.
struct Settings {
    Observable<int> camIndex = 1;
    Observable<int> micIndex;
    Observable<int> videoModeWitdh;
    Observable<int> videoModeHeigth;
    Observable<int> videoQuality;
    Observable<int> videoKeyFrame;
    Observable<QString> micCodec;
    Observable<int> audioGain = DEFAULT_AUDIO_GAIN;
    Observable<int> audioRate = 11;
    Observable<int> encodeQuality = 6;
    Observable<int> silenceLevel = 8;
    Observable<double> noiseSuppressionLevel = -25;
    Observable<int> ssQuality;
    Observable<int> camHWQuality;
    Observable<double> soundVolume = 0.6;
    Observable<bool> isAudioAndVideoSet = true;
    Observable<bool> shieldTurnoverFlag;
    Observable<bool> shieldEnterSoundFlag;
    Observable<bool> shieldSystemInfoFlag;
    Observable<bool> messageRemindingFlag = true;
    Observable<int> vsa;
    Observable<QString> camSSSize;
    Observable<int> exitType;
    Observable<int> notAlert;
    /// Comes from the configuration at each start; it is stored but never loaded.
    Observable<int> videoModeFPS;

    void fields(auto&& visit) {
        visit("camIndex", camIndex);
        visit("micIndex", micIndex);
        visit("videoModeWitdh", videoModeWitdh);
        visit("videoModeHeigth", videoModeHeigth);
        visit("videoQuality", videoQuality);
        visit("videoKeyFrame", videoKeyFrame);
        visit("micCodec", micCodec);
        visit("audioGain", audioGain);
        visit("audioRate", audioRate);
        visit("encodeQuality", encodeQuality);
        visit("silenceLevel", silenceLevel);
        visit("noiseSuppressionLevel", noiseSuppressionLevel);
        visit("ssQuality", ssQuality);
        visit("camHWQuality", camHWQuality);
        visit("soundVolume", soundVolume);
        visit("isAudioAndVideoSet", isAudioAndVideoSet);
        visit("shieldTurnoverFlag", shieldTurnoverFlag);
        visit("shieldEnterSoundFlag", shieldEnterSoundFlag);
        visit("shieldSystemInfoFlag", shieldSystemInfoFlag);
        visit("messageRemindingFlag", messageRemindingFlag);
        visit("vsa", vsa);
        visit("camSSSize", camSSSize);
        visit("exitType", exitType);
        visit("notAlert", notAlert);
    }
};

/// The font that the own chat messages announce.
struct ChatFont {
    QString fontFamily;
    int fontSize = 0;
    int fontWeight = 0;
    int fontItalic = 0;
    int fontUnderline = 0;
    double fontColor = NaN;

    void fields(auto&& visit) {
        visit("fontFamily", fontFamily);
        visit("fontSize", fontSize);
        visit("fontWeight", fontWeight);
        visit("fontItalic", fontItalic);
        visit("fontUnderline", fontUnderline);
        visit("fontColor", fontColor);
    }
};

} // namespace parlobox
