#include "app/CommandLine.h"
#include "app/QMLiveClient.h"
#include "ui/toolkit/Theme.h"
#include "ui/webview/startup/WebViewStartup.h"

#include <QApplication>

using namespace parlobox;

namespace {

/// Without a window system, so that --help and --version work on a bare terminal.
CommandLine readCommandLine(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    return CommandLine::read(QCoreApplication::arguments());
}

} // namespace

int main(int argc, char** argv) {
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
