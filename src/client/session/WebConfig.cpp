#include "client/session/WebConfig.h"

#include "client/core/QmliveModelLocator.h"

namespace parlobox {

bool getWebConfigValue(QmliveModelLocator& model, const QByteArray& file) {
    // Any web page that happens to be well-formed would otherwise pass for an empty configuration.
    const auto root = XmlElement::parse(file);
    if (!root || !root->has("http_url"))
        return false;
    model.webConfig = *root;
    resetConfiguration(model);
    model.settings.videoModeFPS = model.config.defaultVideoModeFPS;
    model.settings.micCodec = model.config.defaultMicCodec;
    model.live.bufferTime = model.config.bufferTime;
    return true;
}

void resetConfiguration(QmliveModelLocator& model) {
    Configuration config = Configuration::read(model.webConfig);
    config.encodeChineseFlag = model.appData.encodeChineseFlag;
    config.maxMessageWinFlag = config.maxMessageWinFlag || model.config.maxMessageWinFlag;
    if (model.launch.userParameter == u"debug")
        config.debugFlag = "true";
    if (model.currentPlatform == PLATFORM_DESKTOP)
        config.httpUrl = withScheme(config.httpUrl);
    model.config = config;
}

QString withScheme(const QString& address) {
    return address.contains("://") ? address : "http://" + address;
}

} // namespace parlobox
