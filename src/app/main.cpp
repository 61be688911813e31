#include "app/CommandLine.h"
#include "app/QMLiveClient.h"
#include "platform/system/Allocator.h"
#include "ui/toolkit/Theme.h"
#include "ui/webview/startup/WebViewStartup.h"

#include <QApplication>
#include <QSet>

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

    const QMLiveClient client(commandLine);
    return QApplication::exec();
}
