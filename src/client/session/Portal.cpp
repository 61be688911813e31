#include "client/session/Portal.h"

#include "client/core/Core.h"
#include "client/session/LaunchArguments.h"

#include <QUrl>

namespace parlobox {

namespace {

/// A portal that moved to https keeps its bridge; one that moved the other way does not get it.
QString secureForm(const QString& address) {
    QUrl url(address);
    if (url.scheme() != u"http")
        return {};
    url.setScheme("https");
    if (url.port() == 80)
        url.setPort(-1);
    return url.toString();
}

} // namespace

Portal::Portal(Core& core) : m_core(core), m_wayBack(core.clock) {
    connect(&core.stay, &Stay::ended, this, [this] { m_handedBackLeft = true; });
}

void Portal::showIe() {
    openUrl(m_core.model.appData.ieUrl);
}

void Portal::showBackIe() {
    const QString& backUrl = m_core.model.launch.backUrl;
    openUrl(Http::isWebAddress(backUrl) ? backUrl : m_core.model.appData.ieUrl);
}

void Portal::showBackIeLater() {
    m_wayBack.startOnce(3s, [this] { showBackIe(); });
}

void Portal::jsCallAsLive(const QString& launchText) {
    // A page that is no longer shown has no say.
    if (url().isEmpty())
        return;
    url = QString();
    LaunchValues handed;
    getArgs(launchText, handed);
    if (Http::isWebAddress(handed.backUrl)) {
        m_handedBack = handed.backUrl;
        m_handedBackLeft = false;
    }
    emit m_core.notices.showLoading(m_core.lang.getString("Public_LoadingData"));
    emit liveRequested(launchText);
}

void Portal::jsCallAsDemand(const QString& videoUrl) {
    emit demandRequested(videoUrl);
}

QStringList Portal::bridgedAddresses() const {
    const QString& portal = m_core.model.appData.ieUrl;
    QStringList addresses{portal};
    for (const QString& address : {secureForm(portal), m_bridgedBack})
        if (!address.isEmpty())
            addresses.append(address);
    return addresses;
}

void Portal::forgetWayBack() {
    m_handedBack.clear();
    m_bridgedBack.clear();
}

void Portal::openUrl(const QString& address) {
    m_wayBack.stop();
    url = QString();
    m_bridgedBack = m_handedBack;
    if (std::exchange(m_handedBackLeft, false))
        m_handedBack.clear();
    // The view refuses what is no web address, and says so.
    url = address.isEmpty() ? "about:blank" : address;
    m_core.model.view.currentStateIndex = STATE_VIEW_IE;
}

} // namespace parlobox
