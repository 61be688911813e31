#include "ui/webview/startup/WebViewStartup.h"

#include <QCoreApplication>

#include <unistd.h>

namespace parlobox {

void prepareForWebView() {
    // These three go together. With only some of them, loading the engine late either crashes or moves the whole
    // window onto OpenGL, which makes the video wall several times as costly to paint.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qputenv("QT_XCB_GL_INTEGRATION", "none");
    qputenv("QT_QUICK_BACKEND", "software");

    // Chromium's sandbox refuses to run as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

} // namespace parlobox
