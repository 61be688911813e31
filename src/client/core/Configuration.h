#pragma once

#include <QString>

namespace parlobox {

class XmlElement;

/// The values of webConfig.xml, with their defaults. A room may override some of them.
struct Configuration {
    QString debugFlag;
    QString webName;
    QString httpUrl;
    QString replaceFserver;
    QString httpVersion;
    QString langDir = "lang/";
    QString resDir;
    QString actionName = "action";
    QString rtmptVideoType;
    int defaultVideoModeFPS = 0;
    int defaultVideoBandwidth = 0;
    QString defaultMicCodec;
    double camSSWidth = 0;
    double camSSHeight = 0;
    double camHWMinWidth = 160;
    int camHWMinHeight = 120;
    double camHWWidth = 0;
    double camHWHeight = 0;
    int recordScreen = 0;
    int recordScreenWidth = 0;
    int recordScreenHeight = 0;
    double camPhotoWidth = 0;
    double camPhotoHeight = 0;
    double documentWidth = 0;
    double documentHeight = 0;
    QString serverVideoAdImage;
    QString micVideoAdImage;
    QString ringUrl;
    QString micRingUrl;
    QString callRingUrl;
    QString msgRingUrl;
    QString domain;
    QString liveUrl;
    int liveWidth = 0;
    int liveHeight = 0;
    QString startClassFlag;
    double bufferTime = 0;
    int frameRate = 100;
    QString camSSName = "VQMScrCap";
    QString camHWNames;
    QString camHWBuyUrl;
    QString mixingUrl;
    double modifyFileTitleFlag = 0;
    double userDeployFlag = 0;
    double limitEditRoomFlag = 0;
    QString converType = ".png";
    QString exeURL;
    QString ipaURL;
    QString ipaQrcode;
    int messageMaxChars = 100;
    int uploadMaxSize = 200;
    int recordMaxLen = 30;
    QString faceDir;
    double hugMicLimitAudio = 0;
    double remoteAllow = 0;
    double defaultPublicFile = 0;
    QString photographURL;
    QString photographPath;
    double hideVoteFlag = 0;
    double hideRollcallFlag = 0;
    bool maxMessageWinFlag = false;

    // Not in the file: the application data or a room sets these.
    QString encodeChineseFlag;
    QString hideMonitoringSelfVideoFlag;
    double apkBack = 0;
    double hideUserList = 0;
    double hideAppSetting = 0;

    static Configuration read(const XmlElement& webConfig);
    /// Takes over the values that a room's own description gives, the empty ones too.
    void applyRoomOverrides(const XmlElement& room);

    QString settingLocalSOName() const { return "settingLocalSO_160701" + domain; }
    QString fontLocalSOName() const { return "fontLocalSO" + domain; }
    QString rememberLocalSOName() const { return "rememberLocalSO-" + domain; }
    QString kickLocalSOName(const QString& roomID) const { return "kickLocalSO-" + domain + '-' + roomID; }

    /// By their keys in the file.
    void fields(auto&& visit) {
        visit("debugFlag", debugFlag);
        visit("name", webName);
        visit("http_url", httpUrl);
        visit("replaceFserver", replaceFserver);
        visit("http_version", httpVersion);
        visit("langDir", langDir);
        visit("resDir", resDir);
        visit("actionName", actionName);
        visit("rtmptVideoType", rtmptVideoType);
        visit("defaultVideoModeFPS", defaultVideoModeFPS);
        visit("defaultVideoBandwidth", defaultVideoBandwidth);
        visit("defaultMicCodec", defaultMicCodec);
        visit("camSSWidth", camSSWidth);
        visit("camSSHeight", camSSHeight);
        visit("camHWMinWidth", camHWMinWidth);
        visit("camHWMinHeight", camHWMinHeight);
        visit("camHWWidth", camHWWidth);
        visit("camHWHeight", camHWHeight);
        visit("recordScreen", recordScreen);
        visit("recordScreenWidth", recordScreenWidth);
        visit("recordScreenHeight", recordScreenHeight);
        visit("camPhotoWidth", camPhotoWidth);
        visit("camPhotoHeight", camPhotoHeight);
        visit("documentWidth", documentWidth);
        visit("documentHeight", documentHeight);
        visit("serverVideoAdImage", serverVideoAdImage);
        visit("micVideoAdImage", micVideoAdImage);
        visit("ringUrl", ringUrl);
        visit("micRingUrl", micRingUrl);
        visit("callRingUrl", callRingUrl);
        visit("msgRingUrl", msgRingUrl);
        visit("domain", domain);
        visit("http_live", liveUrl);
        visit("live_w", liveWidth);
        visit("live_h", liveHeight);
        visit("startClassFlag", startClassFlag);
        visit("bufferTime", bufferTime);
        visit("frameRate", frameRate);
        visit("camSSName", camSSName);
        visit("camHWNames", camHWNames);
        visit("camHWBuyUrl", camHWBuyUrl);
        visit("mixingUrl", mixingUrl);
        visit("modifyFileTitleFlag", modifyFileTitleFlag);
        visit("userDeployFlag", userDeployFlag);
        visit("limitEditRoomFlag", limitEditRoomFlag);
        visit("converType", converType);
        visit("exeURL", exeURL);
        visit("ipaURL", ipaURL);
        visit("ipaQrcode", ipaQrcode);
        visit("messageMaxChars", messageMaxChars);
        visit("uploadMaxSize", uploadMaxSize);
        visit("recordMaxLen", recordMaxLen);
        visit("faceDir", faceDir);
        visit("hugMicLimitAudio", hugMicLimitAudio);
        visit("remoteAllow", remoteAllow);
        visit("defaultPublicFile", defaultPublicFile);
        visit("photographURL", photographURL);
        visit("photographPath", photographPath);
        visit("hideVoteFlag", hideVoteFlag);
        visit("hideRollcallFlag", hideRollcallFlag);
    }
};

} // namespace parlobox
