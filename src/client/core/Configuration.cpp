#include "client/core/Configuration.h"

#include "client/core/Fields.h"
#include "client/core/XmlElement.h"

namespace parlobox {

Configuration Configuration::read(const XmlElement& webConfig) {
    Configuration config;
    config.fields([&](const char* key, auto& field) {
        if (const QString text = webConfig.cleanText(key); !text.isEmpty())
            assign(field, text);
    });
    config.debugFlag = config.debugFlag.toLower();
    config.defaultMicCodec = config.defaultMicCodec.toUpper();
    config.maxMessageWinFlag = webConfig.text("maxMessageWinFlag").toLower() == u"true";

    const std::pair<int&, int> neverZero[] = {{config.defaultVideoModeFPS, 15},
                                              {config.recordScreenWidth, 1080},
                                              {config.recordScreenHeight, 720},
                                              {config.liveWidth, 320},
                                              {config.liveHeight, 240}};
    for (const auto& [field, fallback] : neverZero)
        if (field == 0)
            field = fallback;
    return config;
}

void Configuration::applyRoomOverrides(const XmlElement& room) {
    const auto setWebConfigValue = [&](const char* name, auto& field) {
        if (room.has(name))
            assign(field, room.text(name));
    };
    setWebConfigValue("apkBack", apkBack);
    setWebConfigValue("encodeChineseFlag", encodeChineseFlag);
    setWebConfigValue("converType", converType);
    setWebConfigValue("hideMonitoringSelfVideoFlag", hideMonitoringSelfVideoFlag);
    setWebConfigValue("faceDir", faceDir);
    setWebConfigValue("serverVideoAdImage", serverVideoAdImage);
    setWebConfigValue("messageMaxChars", messageMaxChars);
    setWebConfigValue("uploadMaxSize", uploadMaxSize);
    setWebConfigValue("remoteAllow", remoteAllow);
    setWebConfigValue("defaultPublicFile", defaultPublicFile);
    setWebConfigValue("hugMicLimitAudio", hugMicLimitAudio);
    setWebConfigValue("ringUrl", ringUrl);
    setWebConfigValue("micRingUrl", micRingUrl);
    // A room without a photo server of its own uses the configured one.
    for (auto [name, field] :
         {std::pair{"photographURL", &photographURL}, std::pair{"photographPath", &photographPath}})
        if (!room.text(name).isEmpty())
            *field = room.text(name);
    setWebConfigValue("hideVoteFlag", hideVoteFlag);
    setWebConfigValue("hideRollcallFlag", hideRollcallFlag);
    setWebConfigValue("hideUserList", hideUserList);
    setWebConfigValue("hideAppSetting", hideAppSetting);
    setWebConfigValue("replaceFserver", replaceFserver);
}

} // namespace parlobox
