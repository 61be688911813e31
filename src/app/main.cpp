#include "app/CommandLine.h"
#include "app/QMLiveClient.h"
#include "platform/media/codec/AvLibraries.h"
#include "platform/system/Allocator.h"
#include "ui/toolkit/Theme.h"
#include "ui/webview/startup/WebViewStartup.h"

#include <QApplication>
#include <QSet>
#include <QTimer>

using namespace parlobox;

namespace {

/// QApplication takes its own options, such as -qwindowgeometry 640x768+0+0, out of argv later; ours skip them.
QStringList withoutQtOptions(const QStringList& arguments) {
    static const QSet<QString> withValue{"-platform",        "-platformpluginpath", "-platformtheme", "-plugin",
                                         "-qwindowgeometry", "-qwindowicon",        "-qwindowtitle",  "-session",
                                         "-display",         "-geometry",           "-style",         "-stylesheet"};
    static const QSet<QString> alone{"-reverse", "-widgetcount", "-nograb", "-dograb", "-sync"};
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (withValue.contains(arguments[i]))
            ++i;
        else if (!alone.contains(arguments[i]))
            kept.append(arguments[i]);
    }
    return kept;
}

/// Without a window system, so that --help and --version work on a bare terminal.
CommandLine readCommandLine(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    return CommandLine::read(withoutQtOptions(QCoreApplication::arguments()));
}

/// Starts loading the codecs once the first screen is painted: nothing before the login needs them, and loading them
/// beside the painting would hold it up, as both take the loader's lock.
class AfterFirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, &media::loadAvLibrariesInBackground);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv) {
    shareAllocatorArenas();
    QCoreApplication::setApplicationName("parlobox");
    QCoreApplication::setApplicationVersion(QM_VERSION);
    const CommandLine commandLine = readCommandLine(argc, argv);

    prepareForWebView();
    const QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName("parlobox");
    theme::apply();

    AfterFirstPaint afterFirstPaint;
    QApplication::instance()->installEventFilter(&afterFirstPaint);
    const QMLiveClient client(commandLine);
    return QApplication::exec();
}
