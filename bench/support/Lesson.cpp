/*
 * Builds the surroundings of a measurement: a seeded development server, a virtual display, and
 * clients that are driven by keyboard and pointer. The constructor starts the server and then the
 * display, and reads their addresses from their logs; launch() hands these surroundings to each
 * client, and logIn() takes it from the login screen towards the room. All logs, homes and stats
 * files lie in one temporary folder. Waits give up after a time limit, and most also when the
 * program waited for has ended.
 */
#include "bench/support/Lesson.h"

#include "platform/amf/Json.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

#include <cstdio>

namespace parlobox::bench {

namespace seed {

QString standInAccount(int index) {
    return 's' + QString::number(index + 1);
}

QString standInID(int index) {
    return QString::number(101 + index);
}

namespace {

// The role's fields go in last, so they would replace a basic field of the same name.
QJsonObject account(const QString& id, const QString& name, const QJsonObject& role = {}) {
    QJsonObject record{{"id", id}, {"account", name}, {"name", name}, {"password", PASSWORD}};
    for (auto field = role.begin(); field != role.end(); ++field)
        record.insert(field.key(), field.value());
    return record;
}

/// A Venue room whose wall holds all the stand-ins, a Discuss room for one speaker and one listener, and rooms for a
/// crowd, a drawing and a long lesson of changes.
QByteArray json() {
    // Other code relies on these IDs as literals: startConversation() puts user 2 on the wall, and
    // the soak run takes the manager to be 5.
    QJsonArray accounts{account("1", "viewer"),
                        account("2", "speaker"),
                        account("3", "listener"),
                        account(HOST_ID, HOST, {{"userType", "isServer"}}),
                        account("5", MANAGER, {{"roomAdmin", 1}}),
                        account("6", "pupil")};
    for (int index = 0; index < STAND_INS; ++index)
        accounts.append(account(standInID(index), standInAccount(index)));
    const QJsonArray rooms{
        QJsonObject{{"id", WALL_ROOM},
                    {"roomName", "Wall"},
                    {"roomMode", 2},
                    {"autoMic", 1},
                    {"roomMaxUsers", 100},
                    {"videosLayout", "45"},
                    {"settings", QJsonObject{{"maxVideosLayout", 45}}}},
        QJsonObject{{"id", LATENCY_ROOM}, {"roomName", "Latency"}, {"roomMode", 1}, {"autoMic", 1}},
        QJsonObject{{"id", CROWD_ROOM}, {"roomName", "Crowd"}, {"roomMode", 1}, {"autoMic", 0}, {"roomMaxUsers", 5000}},
        QJsonObject{{"id", DRAWING_ROOM}, {"roomName", "Drawing"}, {"roomMode", 0}, {"autoMic", 0}},
        QJsonObject{{"id", SLIDES_ROOM},
                    {"roomName", "Slides"},
                    {"roomMode", 0},
                    {"autoMic", 0},
                    {"settings", QJsonObject{{"maxVideosLayout", 45}}}},
    };
    return QJsonDocument(QJsonObject{{"rooms", rooms}, {"accounts", accounts}}).toJson();
}

} // namespace

} // namespace seed

namespace {

constexpr auto START_TIMEOUT = 30s;

// Returns the first capture group of the pattern's first match, so each pattern needs a group that
// is not empty, even a fixed word. The log is read anew from its start at every poll, so lines may
// be asked for in any order.
QString readUntil(const QString& log, const QRegularExpression& pattern, const Program& program) {
    QString found;
    waitFor(
        [&] {
            QFile file(log);
            file.open(QIODevice::ReadOnly);
            const auto match = pattern.match(QString::fromUtf8(file.readAll()));
            found = match.hasMatch() ? match.captured(1) : QString();
            return !found.isEmpty() || !program.isRunning();
        },
        START_TIMEOUT);
    // The text found decides, not how the wait ended, so a program that wrote its line and then
    // ended still counts. Otherwise the error carries the last 2000 bytes of the log.
    if (found.isEmpty()) {
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        throw BenchError("no " + pattern.pattern().toStdString() + " in " + log.toStdString() + ":\n" +
                         file.readAll().right(2000).toStdString());
    }
    return found;
}

void runTool(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    QProcess tool;
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    // A tool that cannot be started also fails the wait, so a missing program throws like one that
    // runs over 20 seconds or returns an error code.
    if (!tool.waitForFinished(20'000) || tool.exitCode() != 0)
        throw BenchError(program.toStdString() + " failed: " + tool.readAllStandardError().toStdString());
}

} // namespace

Lesson::Lesson(const QStringList& serverArguments) {
    if (!m_folder.isValid())
        throw BenchError("no temporary folder");
    startServer(serverArguments);
    startDisplay();
}

// Members go in reverse order of declaration: the display, then the server, and the folder last,
// after the programs that write into it. The same order holds for what was already built if the
// constructor throws.
Lesson::~Lesson() = default;

// The client must still run once the wait is over: one that showed the room and then ended throws
// as well.
void awaitRoom(const RunningClient& client) {
    if (!waitFor([&] { return client.stats->first("room-revealed") || !client.program->isRunning(); }, START_TIMEOUT) ||
        !client.program->isRunning())
        throw BenchError("the client did not show the room");
}

void awaitRest(const RunningClient& client) {
    if (!settle(client.program->pid()))
        throw BenchError("the client did not come to rest");
}

// The notice goes to standard error, which keeps it out of figures printed to standard output.
void Lesson::setKept(bool kept) {
    m_folder.setAutoRemove(!kept);
    if (kept)
        std::fprintf(stderr, "parlobox-bench: keeping %s\n", qPrintable(m_folder.path()));
}

void Lesson::startServer(const QStringList& extraArguments) {
    QFile seed(path("seed.json"));
    if (!seed.open(QIODevice::WriteOnly) || seed.write(seed::json()) < 0)
        throw BenchError("cannot write the seed");
    // Closing flushes the seed to disk, which must happen before the server starts and reads it.
    seed.close();
    const QString log = path("server.log");
    // Cameras at 15 frames a second, as the wall's streams are.
    m_server = std::make_unique<Program>(
        builtProgram("parlobox-devserver"),
        QStringList{"--http-port", "0", "--rtmp-port", "0", "--rtmfp-port", "0", "--data", path("data"), "--seed",
                    seed.fileName(), "--write-app-dir", path("app"), "--config", "defaultVideoModeFPS=15"}
            << extraArguments,
        QProcessEnvironment::systemEnvironment(), log);
    // The ports are passed as 0, so the addresses are not known beforehand and are taken from the
    // log once the server has reported itself ready.
    readUntil(log, QRegularExpression("^(Ready)$", QRegularExpression::MultilineOption), *m_server);
    m_httpUrl = readUntil(log, QRegularExpression("^HTTP +(\\S+)", QRegularExpression::MultilineOption), *m_server);
    m_rtmpUrl = readUntil(log, QRegularExpression("^RTMP +(\\S+)", QRegularExpression::MultilineOption), *m_server);
    m_rtmfpUrl = readUntil(log, QRegularExpression("^RTMFP +(\\S+)", QRegularExpression::MultilineOption), *m_server);
}

void Lesson::startDisplay() {
    // Xvfb picks a free display and writes its number to the descriptor given.
    const QString log = path("display.log");
    // Room for two windows side by side, as a conversation needs: 2560 by 800, with 32 rows to
    // spare below them.
    const QSize screen(2 * WINDOW.width(), WINDOW.height() + 32);
    m_display = std::make_unique<Program>("Xvfb",
                                          QStringList{"-displayfd", "1", "-screen", "0",
                                                      QString("%1x%2x24").arg(screen.width()).arg(screen.height()),
                                                      "-nolisten", "tcp"},
                                          QProcessEnvironment::systemEnvironment(), log);
    // The number read becomes an X display name: 99 gives ":99".
    m_displayName =
        ':' + readUntil(log, QRegularExpression("^(\\d+)$", QRegularExpression::MultilineOption), *m_display);
}

QProcessEnvironment Lesson::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // What ties a program to the user's own session is taken out, so that it cannot reach that
    // desktop or its bus. A stats path inherited from the caller goes too; whoever wants notes
    // sets a path of his own.
    for (const char* name : {"QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY", "PARLOBOX_STATS"})
        environment.remove(name);
    environment.insert("DISPLAY", m_displayName);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("XDG_RUNTIME_DIR", path("runtime"));
    QDir().mkpath(path("runtime"));
    // The XDG rules ask for a runtime folder that its owner alone can use. Making it again on a
    // later call does no harm.
    QFile::setPermissions(path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return environment;
}

void Lesson::inject(const QString& roomID, const Object& message) {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(m_httpUrl + "/dev/rooms/" + roomID + "/messages"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply* reply = network.post(request, QJsonDocument(toJson(message).toObject()).toJson());
    waitFor([&] { return reply->isFinished(); }, 10s);
    // A reply still open after 10 seconds counts as failed, like one with an error.
    const bool failed = !reply->isFinished() || reply->error() != QNetworkReply::NoError;
    // The text is copied out first, as the reply is deleted before the error is thrown.
    const std::string error = reply->errorString().toStdString();
    delete reply;
    if (failed)
        throw BenchError("the server did not take a message: " + error);
}

RunningClient Lesson::launch(const QString& account, const QString& roomID, QPoint place,
                             const QStringList& extraArguments, const QProcessEnvironment& extraEnvironment) {
    // The counter makes each name new, so a second launch of one account, say client-2-viewer
    // after client-1-viewer, finds none of the first one's stored state.
    const QString name = QString("client-%1-%2").arg(++m_clients).arg(account);
    const QString home = path(name);
    QProcessEnvironment environment = this->environment();
    // Goes in before the folders and the stats path below, which therefore win over a caller's
    // values; the display settings, in contrast, can be replaced by the caller.
    environment.insert(extraEnvironment);
    for (const auto& [variable, folder] :
         {std::pair{"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"}}) {
        environment.insert(variable, home + '/' + folder);
        QDir().mkpath(home + '/' + folder);
    }
    const QString statsFile = home + "/stats.txt";
    environment.insert("PARLOBOX_STATS", statsFile);
    const QString launchText = QString("roomID=%1&account=%2&lang=en_US").arg(roomID, account).toUtf8().toBase64();
    // For a place of (1280, 0) the geometry reads 1280x768+1280+0, the right half of the display.
    QStringList arguments{"-qwindowgeometry",
                          QString("%1x%2+%3+%4").arg(WINDOW.width()).arg(WINDOW.height()).arg(place.x()).arg(place.y()),
                          "--app-dir", path("app")};
    // The launch text comes last, after the caller's options.
    arguments << extraArguments << launchText;
    return {std::make_unique<Program>(builtProgram("parlobox"), arguments, environment, home + "/client.log"),
            std::make_unique<StatsLog>(statsFile)};
}

void Lesson::logIn(RunningClient& client, QPoint place) {
    if (!waitFor([&] { return client.stats->first("login-painted") || !client.program->isRunning(); }, START_TIMEOUT) ||
        !client.program->isRunning())
        throw BenchError("the client did not show its login screen");
    // The password field has the focus; the keyboard follows the pointer, as there is no window manager.
    pause(300ms);
    // In display coordinates: a window at (1280, 0) has its middle at (1920, 384). A wrong place
    // would send the password to the other client's window.
    const QPoint middle = place + QPoint(WINDOW.width() / 2, WINDOW.height() / 2);
    const QProcessEnvironment environment = this->environment();
    runTool("xdotool", {"mousemove", QString::number(middle.x()), QString::number(middle.y())}, environment);
    runTool("xdotool", {"type", "--delay", "20", seed::PASSWORD}, environment);
    runTool("xdotool", {"key", "Return"}, environment);
}

void Lesson::click(QPoint at) {
    // Move and click go in one call, so the pointer is at its place before the button is pressed.
    runTool("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"}, environment());
}

void Lesson::pressKey(const QString& key, QPoint at) {
    runTool("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()), "key", key}, environment());
}

void Lesson::savePicture(const QString& file) {
    QProcess grab;
    grab.setProcessEnvironment(environment());
    // Takes one frame of the whole display, thus of every window on it. The -y replaces an
    // existing file without a question, which nobody would be there to answer.
    grab.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-f", "x11grab", "-i", m_displayName, "-frames:v", "1",
                          "-y", file});
    grab.waitForFinished(20'000);
}

} // namespace parlobox::bench
