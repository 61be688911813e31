/*
 * Turns the configuration file into the model's values. The parsed root stays in model.webConfig,
 * so resetConfiguration can build a fresh Configuration from it at any later time without reading
 * the file again.
 */
#include "client/session/WebConfig.h"

#include "client/core/QmliveModelLocator.h"

#include <QDomDocument>
#include <QLoggingCategory>

namespace parlobox {

namespace {

Q_LOGGING_CATEGORY(lcConfig, "parlobox.config", QtInfoMsg)

} // namespace

QString configurationForLog(const QByteArray& file) {
    QDomDocument document;
    // A file that does not parse yields an empty text, never its raw content, which could still
    // hold the key.
    if (!document.setContent(file))
        return {};
    // The developer key is the deployment's secret; whoever reads a log needs no more than to know it is set.
    const QDomNodeList keys = document.elementsByTagName("developID");
    for (int index = 0; index < keys.size(); ++index) {
        QDomNode key = keys.at(index);
        const bool isSet = !key.toElement().text().trimmed().isEmpty();
        // The element may hold several nodes, such as text beside CDATA, so all of them go before
        // the marker is put in.
        while (key.hasChildNodes())
            key.removeChild(key.firstChild());
        key.appendChild(document.createTextNode(isSet ? "(hidden)" : ""));
    }
    return document.toString(-1);
}

bool getWebConfigValue(QmliveModelLocator& model, const QByteArray& file) {
    // Any web page that happens to be well-formed would otherwise pass for an empty configuration.
    const auto root = XmlElement::parse(file);
    if (!root || !root->has("http_url"))
        return false;
    // Must be set before resetConfiguration, which reads it; the defaults below are then copied
    // from the rebuilt configuration.
    model.webConfig = *root;
    qCDebug(lcConfig).noquote() << "configuration:" << configurationForLog(file);
    resetConfiguration(model);
    model.settings.videoModeFPS = model.config.defaultVideoModeFPS;
    model.settings.micCodec = model.config.defaultMicCodec;
    model.live.bufferTime = model.config.bufferTime;
    return true;
}

void resetConfiguration(QmliveModelLocator& model) {
    Configuration config = Configuration::read(model.webConfig);
    config.encodeChineseFlag = model.appData.encodeChineseFlag;
    // Once true, this flag survives each reset, whatever the file says.
    config.maxMessageWinFlag = config.maxMessageWinFlag || model.config.maxMessageWinFlag;
    if (model.launch.userParameter == u"debug")
        config.debugFlag = "true";
    if (model.currentPlatform == PLATFORM_DESKTOP)
        config.httpUrl = withScheme(config.httpUrl);
    model.config = config;
}

// Only "://" counts as naming a scheme, so a bare host with a port still gets the prefix.
QString withScheme(const QString& address) {
    return address.contains("://") ? address : "http://" + address;
}

} // namespace parlobox
