#pragma once

#include <QStringList>
#include <QUrl>

#include <functional>

class QWidget;

// What the web view and its plugin share. The plugin links none of our code.

namespace parlobox {

struct WebPageRequest {
    QUrl url;
    QStringList functionNames;
    /// Only main-frame documents of these addresses' origins get the functions, and only their calls are heard.
    QList<QUrl> bridgedOrigins;
    bool debug = false;
    /// These run inside the engine's own calls, so they must not destroy the widget.
    std::function<void(const QString& name, const QString& argument)> onCall;
    std::function<void()> onLoaded;
    std::function<void(const QString& reason)> onFailed;
};

/// The plugin's entry point. The caller owns the widget.
extern "C" Q_DECL_EXPORT QWidget* createWebPage(const WebPageRequest& request);

} // namespace parlobox
