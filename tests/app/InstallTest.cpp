#include "devserver/DevServer.h"
#include "tests/support/Testing.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <set>

namespace parlobox {
namespace {

struct Outcome {
    int exitCode = -1;
    QString output;
};

/// Runs a program to its end in `folder`, with its output and errors together.
Outcome run(const QString& program, const QStringList& arguments, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000))
        return {.output = program + " did not finish: " + process.errorString()};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

/// A copy of the build, installed into a temporary prefix, and a folder that has nothing to do with either.
class Installed : public ::testing::Test {
protected:
    void SetUp() override {
        const Outcome install =
            run(CMAKE_COMMAND, {"--install", buildPath(""), "--prefix", prefix.path()}, elsewhere.path());
        ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();
    }

    QString installed(const QString& relative) const { return QDir(prefix.path()).filePath(relative); }

    QTemporaryDir prefix;
    QTemporaryDir elsewhere;
};

TEST_F(Installed, HoldsWhatTheClientAndTheDesktopNeed) {
    const QStringList files{"bin/parlobox",
                            "share/parlobox/webConfig.xml",
                            "share/parlobox/lang/en_US/en_US.xml",
                            "share/parlobox/lang/zh_CN/zh_CN.xml",
                            "lib/parlobox/platform_player_mpv.so",
                            "lib/parlobox/ui_webview_engine.so",
                            "share/applications/parlobox.desktop",
                            "share/icons/hicolor/scalable/apps/parlobox.svg"};
    for (const QString& file : files)
        EXPECT_TRUE(QFileInfo::exists(installed(file))) << file.toStdString();
    for (const int size : {16, 32, 48, 256}) {
        const QString path = installed(QString("share/icons/hicolor/%1x%1/apps/parlobox.png").arg(size));
        EXPECT_EQ(QImage(path).size(), QSize(size, size)) << path.toStdString();
    }

    const Outcome validation =
        run("desktop-file-validate", {installed("share/applications/parlobox.desktop")}, elsewhere.path());
    EXPECT_EQ(validation.exitCode, 0);
    EXPECT_EQ(validation.output, "");
    // The entry names the installed program itself, since the prefix need not be on PATH.
    QFile entry(installed("share/applications/parlobox.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString exec = QString("\nExec=\"%1\"\n").arg(installed("bin/parlobox"));
    EXPECT_TRUE(QString::fromUtf8(entry.readAll()).contains(exec)) << exec.toStdString();

    const Outcome version = run(installed("bin/parlobox"), {"--version"}, elsewhere.path());
    EXPECT_EQ(version.exitCode, 0) << version.output.toStdString();
    EXPECT_TRUE(version.output.contains("parlobox 1.0.0")) << version.output.toStdString();
}

/// An X server of its own, on a display number that it picks.
class VirtualDisplay {
public:
    VirtualDisplay() {
        m_server.start("Xvfb", {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp"});
        if (waitUntil([&] { return m_server.canReadLine() || m_server.state() == QProcess::NotRunning; }, 30s))
            m_name = ':' + QString::fromLatin1(m_server.readLine()).trimmed();
    }
    ~VirtualDisplay() {
        m_server.terminate();
        m_server.waitForFinished(10000);
    }

    /// Empty when the server did not start.
    QString name() const { return m_name == ":" ? QString() : m_name; }

    QImage grab() const {
        QProcess grabber;
        grabber.start("ffmpeg", {"-loglevel", "error", "-f", "x11grab", "-video_size", "1280x800", "-i", m_name,
                                 "-frames:v", "1", "-f", "image2pipe", "-c:v", "png", "-"});
        grabber.waitForFinished(60000);
        return QImage::fromData(grabber.readAllStandardOutput(), "PNG");
    }

private:
    QProcess m_server;
    QString m_name;
};

// The configuration names the service; the languages, style and icons are the installed ones.
TEST_F(Installed, StartsToTheLoginScreenFromAnotherFolder) {
    VirtualDisplay display;
    ASSERT_NE(display.name(), "") << "Xvfb did not start";
    SystemClock clock;
    devserver::DevServer server(clock);
    ASSERT_EQ(server.error(), "");
    QFile config(installed("share/parlobox/webConfig.xml"));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.write(server.webConfig());
    config.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"})
        environment.remove(name);
    environment.insert("DISPLAY", display.name());
    environment.insert("HOME", elsewhere.filePath("home"));
    environment.insert("XDG_CONFIG_HOME", elsewhere.filePath("config"));
    environment.insert("XDG_DATA_HOME", elsewhere.filePath("data"));
    QProcess client;
    client.setProcessEnvironment(environment);
    client.setWorkingDirectory(elsewhere.path());
    client.setProcessChannelMode(QProcess::ForwardedChannels);
    client.start(installed("bin/parlobox"), {QByteArray("lang=en_US").toBase64()});
    ASSERT_TRUE(client.waitForStarted());

    // The client asks for the application data once its configuration and languages are read, then shows the login.
    EXPECT_TRUE(waitUntil([&] { return !server.journal().actions("appData").empty(); }, 120s));
    EXPECT_FALSE(waitUntil([&] { return client.state() != QProcess::Running; }, 3s)) << "the client ended";
    const QImage screen = display.grab();
    std::set<QRgb> colours;
    for (int y = 0; y < screen.height(); y += 2) {
        for (int x = 0; x < screen.width(); x += 2)
            colours.insert(screen.pixel(x, y));
    }
    // Text and icons are drawn with smoothed edges; an unpainted or blank window has a handful of colours.
    EXPECT_GT(colours.size(), 50U) << "the screen was not painted";

    client.terminate();
    EXPECT_TRUE(client.waitForFinished(20000));
}

} // namespace
} // namespace parlobox
