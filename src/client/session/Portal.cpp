#include "client/session/Portal.h"

#include "client/core/Core.h"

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
    emit m_core.notices.showLoading(m_core.lang.getString("Public_LoadingData"));
    emit liveRequested(launchText);
}

void Portal::jsCallAsDemand(const QString& videoUrl) {
    emit demandRequested(videoUrl);
}

void Portal::openUrl(const QString& address) {
    m_wayBack.stop();
    url = QString();
    // The view refuses what is no web address, and says so.
    url = address.isEmpty() ? "about:blank" : address;
    m_core.model.view.currentStateIndex = STATE_VIEW_IE;
}

} // namespace parlobox
