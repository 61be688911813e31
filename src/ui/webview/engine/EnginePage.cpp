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

/// The name of the DOM event that carries a call from the page's world to ours.
constexpr char CALL_EVENT[] = "parlobox-bridge-call";

// The channel lives in a world of its own, which the scripts of no page and no frame can reach. The page's world
// gets only functions that hand their call over through the document, and only in a main-frame document of a
// bridged origin: a frame of another origin cannot reach the document at all.

/// %1 the bridged origins, %2 the names, %3 the event.
constexpr char FUNCTIONS_SCRIPT[] = R"((() => {
    if (!%1.includes(location.origin))
        return;
    for (const name of %2) {
        window[name] = argument => {
            const detail = JSON.stringify([name, String(argument ?? "")]);
            document.dispatchEvent(new CustomEvent("%3", {detail}));
        };
    }
})();)";

/// %1 the bridged origins, %2 Qt's channel library, %3 the event. The channel opens a moment later, so early calls
/// wait for it.
constexpr char CHANNEL_SCRIPT[] = R"((() => {
    if (!%1.includes(location.origin))
        return;
    %2
    const bridge = new Promise(open => new QWebChannel(qt.webChannelTransport, channel => open(channel.objects.bridge)));
    document.addEventListener("%3", event => {
        if (typeof event.detail !== "string")
            return;
        const [name, text] = JSON.parse(event.detail);
        bridge.then(native => native.call(String(name), String(text)));
    });
})();)";

QString jsonList(const QStringList& texts) {
    return QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact));
}

QWebEngineScript documentScript(const QString& source, QWebEngineScript::ScriptWorldId world) {
    QWebEngineScript script;
    script.setSourceCode(source);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(world);
    script.setRunsOnSubFrames(false);
    return script;
}

QWebEngineScript functionsScript(const QStringList& origins, const QStringList& functionNames) {
    return documentScript(QString(FUNCTIONS_SCRIPT).arg(jsonList(origins), jsonList(functionNames), CALL_EVENT),
                          QWebEngineScript::MainWorld);
}

QWebEngineScript channelScript(const QStringList& origins) {
    QFile library(":/qtwebchannel/qwebchannel.js");
    library.open(QIODevice::ReadOnly);
    return documentScript(
        QString(CHANNEL_SCRIPT).arg(jsonList(origins), QString::fromUtf8(library.readAll()), CALL_EVENT),
        QWebEngineScript::ApplicationWorld);
}

bool isWebScheme(const QUrl& url) {
    return url.scheme() == "http" || url.scheme() == "https";
}

/// As a browser writes `location.origin`: "" for what has none that could be bridged.
QString originOf(QUrl url) {
    if (!isWebScheme(url) || url.host().isEmpty())
        return {};
    if (url.port() == (url.scheme() == "https" ? 443 : 80))
        url.setPort(-1);
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded);
}

/// The only object that our script in the page can reach.
class Bridge : public QObject {
    Q_OBJECT

public:
    Bridge(const WebPageRequest& request, std::function<bool()> heard, QObject* parent)
        : QObject(parent), m_onCall(request.onCall), m_heard(std::move(heard)) {}

    Q_INVOKABLE void call(const QString& name, const QString& argument) {
        if (m_heard())
            m_onCall(name, argument);
    }

private:
    decltype(WebPageRequest::onCall) m_onCall;
    std::function<bool()> m_heard;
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
    /// Whether the document now shown is one that may call us.
    bool isBridged() const;
    void logRefusal(const QUrl& page) const;
    void onLoadingChanged(const QWebEngineLoadingInfo& info);

    WebPageRequest m_request;
    QStringList m_origins;
};

EnginePage::EnginePage(WebPageRequest request, QObject* parent)
    : QWebEnginePage(parent), m_request(std::move(request)) {
    for (const QUrl& address : m_request.bridgedOrigins)
        if (const QString origin = originOf(address); !origin.isEmpty())
            m_origins.append(origin);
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
    if (m_origins.isEmpty())
        return;
    auto* channel = new QWebChannel(this);
    channel->registerObject("bridge", new Bridge(m_request, [this] { return isBridged(); }, channel));
    setWebChannel(channel, QWebEngineScript::ApplicationWorld);
    scripts().insert(channelScript(m_origins));
    scripts().insert(functionsScript(m_origins, m_request.functionNames));
}

bool EnginePage::isBridged() const {
    // Our script refuses to open the channel elsewhere; this holds should any other script ever reach it.
    return m_origins.contains(originOf(url()));
}

void EnginePage::logRefusal(const QUrl& page) const {
    // The origin alone, since the rest of an address may carry what its page was given. A portal that moved
    // elsewhere, or to https, shows here.
    const QString origin = originOf(page);
    if (!m_request.functionNames.isEmpty() && !origin.isEmpty() && !m_origins.contains(origin))
        qCInfo(lcPage).noquote() << "No bridge for a page of" << origin << "which is none of" << m_origins.join(", ");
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
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
        logRefusal(info.url());
        m_request.onLoaded();
    } else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus && info.errorCode() != NAVIGATION_ABORTED)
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
