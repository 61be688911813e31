/*
 * Fetches the version file and applies the entry for the phone platform in use. A version that
 * differs from the running one leads either to a modal alert, whose button ends in upgradeNow(),
 * or to an optional offer that is only left in the public fields for others to show.
 */
#include "client/session/VersionCheck.h"

#include "client/core/Core.h"
#include "client/core/StringUtil.h"
#include "client/session/Exit.h"

namespace parlobox {

void VersionCheck::start() {
    const QmliveModelLocator& model = m_core.model;
    const bool isIos = model.currentPlatform == PLATFORM_IOS;
    // The flag comes with the application data, so on iOS this must run after Startup has
    // finished.
    if (model.config.httpVersion.isEmpty() || (isIos && model.appData.upgradeIosFlag != 1))
        return;
    const Form params{{"userParameter", m_core.proxy.encodeChinese(model.launch.userParameter)}};
    m_core.proxy.httpLoader(model.config.httpVersion, params, this, [this, isIos](const HttpReply& reply) {
        const auto file = reply.ok ? XmlElement::parse(reply.body) : std::nullopt;
        // On other platforms the file is fetched but not applied.
        if (file && (isIos || m_core.model.currentPlatform == PLATFORM_ANDROID))
            apply(file->child(isIos ? "ipa" : "apk"));
    });
}

void VersionCheck::apply(const XmlElement& entry) {
    if (entry.text("upgrade") != u"true")
        return;
    latestVersion = entry.text("latestVersion");
    const QString offered = entry.cleanText("upgradeVersion");
    // A filled upgradeVersion makes the upgrade optional and takes precedence over version, which
    // stands for a forced one.
    const QString version = offered.isEmpty() ? entry.text("version") : offered;
    // Compared as text and for equality only: no order of versions is worked out.
    if (version == QM_VERSION)
        return;

    upgradePoint = m_core.lang.getStrings("Public_UpgradeVersion", version) + '\n' + entry.text("remark");
    if (!offered.isEmpty()) {
        upgradeVersion = offered;
        upgradeNotice = entry.cleanText("upgradeNotice");
        return;
    }
    emit m_core.notices.alert({.msg = upgradePoint,
                               .yesResult = [this, version] { upgradeNow(version); },
                               .yesLabel = m_core.lang.getString("Public_UpgradeNow"),
                               .closeFlag = false,
                               .modal = true});
}

// Android starts the download and leaves the room. Otherwise the user is expelled with the version
// message, even when there is no address to open.
void VersionCheck::upgradeNow(const QString& version) {
    if (m_core.model.currentPlatform == PLATFORM_ANDROID) {
        m_core.links.downloadUrl(latestVersion);
        m_exit.exitRoom();
        return;
    }
    // The store's address has a scheme of its own, so it is opened as given.
    if (!replaceNull(latestVersion).isEmpty())
        emit m_core.notices.openInBrowser(QUrl(latestVersion));
    m_exit.expel(m_core.lang.getStrings("Public_UpgradeVersion", version));
}

} // namespace parlobox
