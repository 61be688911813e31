#include "ui/webview/WebView.h"

#include "platform/http/Http.h"
#include "platform/system/Plugin.h"
#include "ui/webview/WebPage.h"

#include <QBoxLayout>

namespace parlobox {

WebView::WebView(WebViewOptions options, QWidget* parent) : QWidget(parent), m_options(std::move(options)) {
    (new QVBoxLayout(this))->setContentsMargins({});
}

WebView::~WebView() = default;

void WebView::addFunction(const QString& name, Function function) {
    m_functions[name] = std::move(function);
}

void WebView::bridgeOrigin(const QString& address) {
    if (Http::isWebAddress(address))
        m_bridgedOrigins.append(QUrl(address.trimmed()));
}

void WebView::load(const QString& url) {
    m_page.reset();
    m_inbox = std::make_unique<QObject>();
    if (!Http::isWebAddress(url))
        return fail("not an http or https address");
    const auto create = reinterpret_cast<decltype(&createWebPage)>(resolvePlugin(m_options.plugin, "createWebPage"));
    if (!create)
        return fail("the web view plugin is missing");

    m_page.reset(create({
        .url = QUrl(url.trimmed()),
        .functionNames = m_functions.keys(),
        .bridgedOrigins = m_bridgedOrigins,
        .debug = m_options.debug,
        .onCall =
            [this](const QString& name, const QString& argument) {
                if (const Function function = m_functions.value(name))
                    post([function, argument] { function(argument); });
            },
        .onLoaded = [this] { post([this] { emit loaded(); }); },
        .onFailed = [this](const QString& reason) { fail(reason); },
    }));
    layout()->addWidget(m_page.get());
    setFocusProxy(m_page.get());
}

void WebView::post(std::function<void()> action) {
    QMetaObject::invokeMethod(m_inbox.get(), std::move(action), Qt::QueuedConnection);
}

void WebView::fail(const QString& reason) {
    post([this, reason] { emit failed(reason); });
}

} // namespace parlobox
