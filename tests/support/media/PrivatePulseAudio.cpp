/*
 * Runs a PulseAudio server in a temporary home and points this process at it through environment
 * variables. The socket's path ties the parts together: clients connect to it, start() takes its
 * appearance as readiness, and kill() removes it so that a restart can be noticed.
 */
#include "tests/support/media/PrivatePulseAudio.h"

#include "tests/support/Spawn.h"
#include "tests/support/Testing.h"

#include <QFile>

#include <stdexcept>

namespace parlobox {

PrivatePulseAudio::PrivatePulseAudio() {
    // Built from nothing, since QProcess uses this set in place of the inherited variables.
    QProcessEnvironment environment;
    environment.insert("HOME", m_home.path());
    environment.insert("XDG_RUNTIME_DIR", m_home.path());
    m_process.setProcessEnvironment(environment);
    // These two change the test process itself, for the sound clients that it will create.
    qputenv("PULSE_SERVER", "unix:" + socketPath().toUtf8());
    qputenv("PULSE_COOKIE", m_home.filePath("cookie").toUtf8());
    start();
}

PrivatePulseAudio::~PrivatePulseAudio() {
    kill();
}

void PrivatePulseAudio::start() {
    // Qt does not list a speaker's monitor, so that is passed off as a microphone. The socket opens last.
    startApart(m_process, "pulseaudio",
               {"-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes",
                "--realtime=no", "--high-priority=no",
                "--load=module-null-sink sink_name=speaker norewinds=1 rate=44100 channels=1",
                QString("--load=module-remap-source master=speaker.monitor source_name=microphone "
                        "source_properties=device.description=%1")
                    .arg(MICROPHONE_NAME),
                "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socketPath()});
    // A server that dies early ends the wait at once. It is asked again afterwards, since the
    // socket file may exist although the process has ended.
    const auto isOver = [this] { return m_process.state() == QProcess::NotRunning; };
    if (!waitUntil([&] { return QFile::exists(socketPath()) || isOver(); }) || isOver())
        throw std::runtime_error("pulseaudio did not start: " + m_process.readAllStandardError().toStdString());
}

void PrivatePulseAudio::kill() {
    m_process.kill();
    m_process.waitForFinished();
    // A killed server leaves its socket file behind, and the next start() would take that for a
    // server that is ready.
    QFile::remove(socketPath());
}

int PrivatePulseAudio::recordingStreams() const {
    QProcess query;
    startApart(query, "pactl", {"--server=unix:" + socketPath(), "list", "short", "source-outputs"});
    if (!query.waitForFinished() || query.exitCode() != 0)
        throw std::runtime_error("pactl failed: " + query.readAllStandardError().toStdString());
    // The remapped microphone itself records from the speaker's monitor, but is listed under
    // another driver. Counting this driver's name leaves it out.
    return static_cast<int>(query.readAllStandardOutput().count("protocol-native"));
}

} // namespace parlobox
