#include "client/session/Portal.h"

#include "client/core/Core.h"
#include "client/session/LaunchArguments.h"

namespace parlobox {

Portal::Portal(Core& core) : m_core(core), m_wayBack(core.clock) {}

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
    if (Http::isWebAddress(handed.backUrl))
        m_handedBack = handed.backUrl;
    emit m_core.notices.showLoading(m_core.lang.getString("Public_LoadingData"));
    emit liveRequested(launchText);
}

void Portal::jsCallAsDemand(const QString& videoUrl) {
    emit demandRequested(videoUrl);
}

QStringList Portal::bridgedAddresses() const {
    QStringList addresses{m_core.model.appData.ieUrl};
    if (!m_handedBack.isEmpty())
        addresses.append(m_handedBack);
    return addresses;
}

void Portal::openUrl(const QString& address) {
    m_wayBack.stop();
    url = QString();
    // The view refuses what is no web address, and says so.
    url = address.isEmpty() ? "about:blank" : address;
    m_core.model.view.currentStateIndex = STATE_VIEW_IE;
}

} // namespace parlobox
