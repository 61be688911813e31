#pragma once

#include <QMap>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <memory>

namespace parlobox {

struct WebViewOptions {
    /// Logs the page's console and offers its context menu.
    bool debug = false;
    QString plugin = "ui_webview_engine";
};

/// Shows an http or https page whose script can call functions of ours. The browser engine is a plugin that is
/// loaded with the first page; see prepareForWebView(). Cookies last for the run and never reach the disk.
///
/// Functions and signals run from the event loop, and may destroy the view.
class WebView : public QWidget {
    Q_OBJECT

public:
    using Function = std::function<void(const QString& argument)>;

    explicit WebView(WebViewOptions options = {}, QWidget* parent = nullptr);
    ~WebView() override;

    /// From the next load() on, bridged pages find `name` as a global function before their own scripts run.
    void addFunction(const QString& name, Function function);
    /// From the next load() on, main-frame pages of this address's origin are bridged: they alone get the functions
    /// and are heard. No other page, and no frame inside one, gets them.
    void bridgeOrigin(const QString& address);
    /// Replaces the page; nothing more is heard from the old one.
    void load(const QString& url);

signals:
    /// For the first page, and for each one that it leads to.
    void loaded();
    /// The reason is for the log, and holds no address.
    void failed(const QString& reason);

private:
    void post(std::function<void()> action);
    void fail(const QString& reason);

    WebViewOptions m_options;
    QMap<QString, Function> m_functions;
    QList<QUrl> m_bridgedOrigins;
    /// Receives what the current page reports, so that undelivered reports go with the page.
    std::unique_ptr<QObject> m_inbox;
    std::unique_ptr<QWidget> m_page;
};

} // namespace parlobox
