/*
 * Shows the portal's page, with a placeholder for loading and failure in the same stack. Each
 * change of the portal's address discards the web view and builds a new one, which comes to the
 * front only once it has loaded.
 */
#include "ui/session/UIIe.h"

#include "client/core/Core.h"
#include "client/session/Portal.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Placeholder.h"
#include "ui/webview/WebView.h"

#include <QStackedLayout>

namespace parlobox {

UIIe::UIIe(Core& core, Portal& portal)
    : m_core(core),
      m_portal(portal),
      m_stack(new QStackedLayout(this)),
      m_placeholder(new Placeholder),
      m_retry(new UIButton({core.lang, "UIInitialize_Retry"}, UIButton::Primary)) {
    m_placeholder->addButton(m_retry->onClick([&portal] { portal.showIe(); }));
    m_stack->addWidget(m_placeholder);
    observe(this, portal.url, [this](const QString& url) { openUrl(url); });
}

// Defined here because deleting m_webView needs the full WebView type, which the header only
// declares.
UIIe::~UIIe() = default;

void UIIe::openUrl(const QString& url) {
    // Deleting the old view takes it out of the stack, which falls back to the placeholder.
    m_webView.reset();
    if (url.isEmpty()) {
        // With no address there is nothing to load, so the screen is left blank.
        m_placeholder->hide();
        return;
    }
    showLoading();
    m_webView = std::make_unique<WebView>(WebViewOptions{.debug = m_core.model.config.debugFlag == u"true"});
    m_stack->addWidget(m_webView.get());
    // Bridged addresses, functions and signal handlers are all set up before load(), so that the
    // page finds them from its start.
    for (const QString& address : m_portal.bridgedAddresses())
        m_webView->bridgeOrigin(address);
    m_webView->addFunction("jsCallAsLive", [this](const QString& launchText) { m_portal.jsCallAsLive(launchText); });
    m_webView->addFunction("jsCallAsDemand", [this](const QString& address) { m_portal.jsCallAsDemand(address); });
    connect(m_webView.get(), &WebView::loaded, this, [this] { m_stack->setCurrentWidget(m_webView.get()); });
    connect(m_webView.get(), &WebView::failed, this, &UIIe::showFailure);
    m_webView->load(url);
}

void UIIe::showLoading() {
    m_placeholder->showLoading({m_core.lang, "Public_LoadingData"});
    m_retry->hide();
    m_placeholder->show();
}

void UIIe::showFailure() {
    m_placeholder->showError({m_core.lang, "UIIe_LoadFailed"}, {m_core.lang, "Public_LoadFault"});
    m_retry->show();
    // A failure can come when the web view is already in front, so the placeholder is brought back
    // explicitly.
    m_stack->setCurrentWidget(m_placeholder);
}

} // namespace parlobox
