#include "ui/webview/WebPage.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEngineNewWindowRequest>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace parlobox {

namespace {

Q_LOGGING_CATEGORY(lcPage, "parlobox.webview", QtInfoMsg)

/// Chromium's code for a navigation that was refused or overtaken, which leaves the current page in place.
constexpr int NAVIGATION_ABORTED = -3;

/// %1 is Qt's channel library and %2 the names. The channel opens a moment later, so early calls wait for it.
constexpr char BRIDGE_SCRIPT[] = R"((() => {
    %1
    const bridge = new Promise(open => new QWebChannel(qt.webChannelTransport, channel => open(channel.objects.bridge)));
    for (const name of %2) {
        window[name] = argument => {
            const text = String(argument ?? "");
            bridge.then(native => native.call(name, text));
        };
    }
})();)";

QWebEngineScript bridgeScript(const QStringList& functionNames) {
    QFile library(":/qtwebchannel/qwebchannel.js");
    library.open(QIODevice::ReadOnly);
    const QByteArray names = QJsonDocument(QJsonArray::fromStringList(functionNames)).toJson(QJsonDocument::Compact);
    QWebEngineScript script;
    script.setSourceCode(QString(BRIDGE_SCRIPT).arg(QString::fromUtf8(library.readAll()), QString::fromUtf8(names)));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    return script;
}

bool isWebScheme(const QUrl& url) {
    return url.scheme() == "http" || url.scheme() == "https";
}

/// The only object that a page's script can reach.
class Bridge : public QObject {
    Q_OBJECT

public:
    Bridge(const WebPageRequest& request, QObject* parent) : QObject(parent), m_onCall(request.onCall) {}

    Q_INVOKABLE void call(const QString& name, const QString& argument) { m_onCall(name, argument); }

private:
    decltype(WebPageRequest::onCall) m_onCall;
};

class EnginePage final : public QWebEnginePage {
public:
    EnginePage(WebPageRequest request, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line,
                                  const QString& source) override;

private:
    void installBridge();
    void onLoadingChanged(const QWebEngineLoadingInfo& info);

    WebPageRequest m_request;
};

EnginePage::EnginePage(WebPageRequest request, QObject* parent)
    : QWebEnginePage(parent), m_request(std::move(request)) {
    settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
    installBridge();
    connect(this, &QWebEnginePage::loadingChanged, this, &EnginePage::onLoadingChanged);
    connect(this, &QWebEnginePage::renderProcessTerminated, this,
            [this] { m_request.onFailed("the page has crashed"); });
    // There is only this one view, so a link that asks for another opens here.
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](const QWebEngineNewWindowRequest& window) {
        if (window.isUserInitiated() && isWebScheme(window.requestedUrl()))
            load(window.requestedUrl());
    });
}

void EnginePage::installBridge() {
    auto* channel = new QWebChannel(this);
    channel->registerObject("bridge", new Bridge(m_request, channel));
    setWebChannel(channel);
    scripts().insert(bridgeScript(m_request.functionNames));
}

bool EnginePage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    return isWebScheme(url) || (!isMainFrame && url.scheme() == "about");
}

void EnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int line,
                                          const QString& source) {
    if (m_request.debug)
        qCInfo(lcPage) << QUrl(source).fileName() << line << message;
}

void EnginePage::onLoadingChanged(const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        m_request.onLoaded();
    else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.errorCode() != NAVIGATION_ABORTED)
        m_request.onFailed(QString("error %1: %2").arg(info.errorCode()).arg(info.errorString()));
}

} // namespace

QWidget* createWebPage(const WebPageRequest& request) {
    auto* view = new QWebEngineView;
    view->setPage(new EnginePage(request, view));
    view->setContextMenuPolicy(request.debug ? Qt::DefaultContextMenu : Qt::NoContextMenu);
    view->load(request.url);
    return view;
}

} // namespace parlobox

#include "EnginePage.moc"
