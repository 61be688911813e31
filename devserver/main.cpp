/*
 * Runs the development server as a command-line program. `main` reads the options, builds the
 * server, applies the settings and the optional token file and client folder, then enters the
 * event loop. An error text travels through these steps, where empty means success, and the first
 * one stops the start. Bad option values end the program at once through `fail`.
 */
#include "devserver/DevServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTextStream>

#include <sys/eventfd.h>

#include <csignal>
#include <cstdlib>

using namespace parlobox;
using namespace parlobox::devserver;

namespace {

// Exit status 2 stands for a bad option value; `main` returns 1 when the server or one of its
// files fails.
[[noreturn]] void fail(const QString& reason) {
    QTextStream(stderr) << "parlobox-devserver: " << reason << Qt::endl;
    std::exit(2);
}

void describeOptions(QCommandLineParser& parser) {
    parser.setApplicationDescription("A stand-in for the Parlobox service, for demos and tests. Not for production.");
    parser.addHelpOption();
    // Defaults come from fresh `Options` and `Settings` objects, so the help text shows the values
    // really in force. Sizes are shifted down to MB here and back up to bytes in `main`.
    parser.addOptions({
        {"http-port", "Port for HTTP and RTMPT; 0 takes a free one.", "port", QString::number(DEFAULT_HTTP_PORT)},
        {"rtmp-port", "Port for RTMP; 0 takes a free one.", "port", QString::number(DEFAULT_RTMP_PORT)},
        {"rtmfp-port", "UDP port for RTMFP; 0 takes a free one.", "port", QString::number(DEFAULT_RTMFP_PORT)},
        {"listen", "Address to listen on.", "address", "127.0.0.1"},
        {"data", "Folder for uploads (default: a temporary one).", "dir"},
        {"seed", "JSON file with the accounts and rooms.", "file", Options().seedFile},
        {"portal", "Start clients on the web portal in place of the login screen."},
        {"portal-enters",
         "Start clients on the web portal, which offers to enter this room with the account and password (or login "
         "token) of their launch text.",
         "room"},
        {"max-body-mb", "Refuse request bodies, uploads among them, of more than this many MB (2048 at most).", "MB",
         QString::number(Settings().maxBodyBytes >> 20)},
        {"conversion-seconds", "End the conversion of an upload that takes longer, and report it as failed.", "seconds",
         QString::number(std::chrono::duration_cast<std::chrono::seconds>(Settings().conversionTimeLimit).count())},
        {"conversions", "Run at most this many conversions at once; the others wait their turn.", "number",
         QString::number(Settings().maxConversions)},
        {"conversion-memory-mb", "Let each converter process take at most this much memory.", "MB",
         QString::number(Settings().conversionMemoryBytes >> 20)},
        {"config", "Change a key of the served webConfig.xml; can be repeated.", "key=value"},
        {"write-app-dir", "Fill a folder for the client's --app-dir with this server's addresses.", "dir"},
        {"login-tokens",
         "File of one-time logins, \"account token\" a line: a launch text may carry the token as the password. The "
         "file is removed once read.",
         "file"},
    });
}

quint16 portOption(const QCommandLineParser& parser, const QString& name) {
    bool isPort = false;
    // The conversion itself rejects negative numbers and anything above 65535, while 0 passes and
    // asks for a free port.
    const quint16 port = parser.value(name).toUShort(&isPort);
    if (!isPort)
        fail("--" + name + " needs a number from 0 to 65535");
    return port;
}

// Accepts 1 to `most`, both included. The bound also protects callers that shift the result: 2048
// MB << 20 is 2147483648 bytes, far inside a `qint64`.
qint64 numberOption(const QCommandLineParser& parser, const QString& name, qint64 most) {
    bool isNumber = false;
    const qint64 value = parser.value(name).toLongLong(&isNumber);
    if (!isNumber || value <= 0 || value > most)
        fail(QString("--%1 needs a whole number from 1 to %2").arg(name).arg(most));
    return value;
}

Options readOptions(const QCommandLineParser& parser) {
    // Takes only a numeric address; a host name such as `localhost` gives a null one and is
    // refused.
    const QHostAddress address(parser.value("listen"));
    if (address.isNull())
        fail("--listen needs an IP address");
    // Initializers run in the order written, so with several bad ports the first one here is
    // reported.
    return {.address = address,
            .httpPort = portOption(parser, "http-port"),
            .rtmpPort = portOption(parser, "rtmp-port"),
            .rtmfpPort = portOption(parser, "rtmfp-port"),
            .dataDir = parser.value("data"),
            .seedFile = parser.value("seed")};
}

/// Leaves through the event loop, so that the temporary folder and any converter go too.
void quitOnSignals(QCoreApplication& application) {
    // Static because a signal handler must be a plain function and its lambda can capture nothing.
    static const int wakeUp = eventfd(0, EFD_CLOEXEC);
    auto* notifier = new QSocketNotifier(wakeUp, QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, &QCoreApplication::quit);
    // A signal may interrupt any code, even an allocation, so the handler only writes to the
    // descriptor. The notifier then calls `quit` from the event loop. A signal that arrives before
    // the loop starts stays pending in the descriptor and ends it at once.
    for (const int number : {SIGINT, SIGTERM, SIGHUP})
        std::signal(number, [](int) { eventfd_write(wakeUp, 1); });
}

void printWelcome(DevServer& server) {
    QTextStream out(stdout);
    out << "HTTP  " << server.httpUrl() << "\nRTMP  " << server.rtmpUrl() << "\nRTMFP " << server.rtmfpUrl()
        << "\nRooms\n";
    for (const Room& room : server.service().rooms)
        out << "  " << room.id() << "  " << room.record["roomName"].toString() << '\n';
    // Comes last and flushes, so a program that reads the output through a pipe can wait for this
    // line.
    out << "Ready" << Qt::endl;
}

/// Tokens, unlike passwords, may go on a command line: each is void after its login, and the file goes at once.
QString readLoginTokens(DevServer& server, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "cannot read " + path;
    // Everything is read before the file is removed, and it is removed before the lines are
    // checked, so a file with a bad line is gone too.
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    file.remove();
    for (const QString& line : lines) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        // Stops at the first bad line. Tokens of earlier lines are already added by then, but
        // `main` gives up on any error returned.
        if (words.size() != 2 || !server.service().accounts.addLoginToken(words[0], words[1]))
            return "each line of " + path + " must name a known account and a token";
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QCommandLineParser parser;
    describeOptions(parser);
    // Handles `--help` and unknown options itself, by ending the program.
    parser.process(application);

    // Declared before the server so that it is destroyed after it.
    SystemClock clock;
    DevServer server(clock, readOptions(parser));
    QString error = server.error();
    // Naming a room to enter implies the portal, so `--portal` need not be given as well.
    server.settings().portal = parser.isSet("portal") || parser.isSet("portal-enters");
    server.settings().portalEnters = parser.value("portal-enters");
    server.settings().maxBodyBytes = numberOption(parser, "max-body-mb", 2048) << 20;
    server.settings().conversionTimeLimit = std::chrono::seconds(numberOption(parser, "conversion-seconds", 24 * 3600));
    server.settings().maxConversions = int(numberOption(parser, "conversions", 64));
    server.settings().conversionMemoryBytes = numberOption(parser, "conversion-memory-mb", 1 << 20) << 20;
    // Splits at the first `=` only: `a=b=c` sets `a` to `b=c`, and a key without `=` gets an empty
    // value.
    for (const QString& setting : parser.values("config"))
        server.settings().config.set(setting.section('=', 0, 0), setting.section('=', 1));
    // Skipped when the server has already failed, so that the one-time token file is not used up
    // by a start that comes to nothing.
    if (error.isEmpty() && parser.isSet("login-tokens"))
        error = readLoginTokens(server, parser.value("login-tokens"));
    if (error.isEmpty() && parser.isSet("write-app-dir") && !server.writeAppDir(parser.value("write-app-dir")))
        error = "cannot write to " + parser.value("write-app-dir");
    if (!error.isEmpty()) {
        qCritical().noquote() << "parlobox-devserver:" << error;
        // Returns rather than calling `fail`, so the server is destroyed in the normal way.
        return 1;
    }

    // Must precede the welcome: whoever waits for `Ready` may send a signal right after it.
    quitOnSignals(application);
    printWelcome(server);
    return QCoreApplication::exec();
}
