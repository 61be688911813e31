/*
 * Starts child programs, waits on conditions while Qt's event loop keeps turning, and reads a
 * process's CPU time and memory from /proc. Waiting rests on waitFor: pause gives it a condition
 * that never holds, and settle and coresAtRest take useOf readings around such pauses. Signal
 * handlers therefore run during these waits and may change the caller's objects. A time limit that
 * runs out is reported as false, while a process that cannot be started or read raises BenchError.
 */
#include "bench/support/Processes.h"

#include "platform/system/Stats.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>

namespace parlobox::bench {

bool waitFor(const std::function<bool()>& done, Milliseconds timeout) {
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before the clock, so one that already holds gives true even with a
    // timeout of zero.
    while (!done()) {
        if (timer.elapsed() >= timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns at once when nothing is pending; without the sleep the loop would
        // spin and take CPU time from the programs being measured.
        QThread::msleep(5);
    }
    return true;
}

void pause(Milliseconds time) {
    waitFor([] { return false; }, time);
}

Program::Program(const QString& path, const QStringList& arguments, const QProcessEnvironment& environment,
                 const QString& log) {
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.setStandardOutputFile(log);
    m_process.setStandardInputFile(QProcess::nullDevice());
    // Whatever becomes of the benchmark, nothing it started outlives it.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
    m_launchedAt = stats::nanoseconds(std::chrono::steady_clock::now());
    m_process.start(path, arguments);
    if (!m_process.waitForStarted(10'000))
        throw BenchError("cannot start " + path.toStdString() + ": " + m_process.errorString().toStdString());
}

Program::~Program() {
    stop();
}

void Program::stop() {
    // Makes a second call harmless, as when the destructor runs after an explicit stop().
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Blocks for up to five seconds after SIGTERM, then for up to five more after SIGKILL, without
    // running the event loop.
    if (!m_process.waitForFinished(5'000)) {
        m_process.kill();
        m_process.waitForFinished(5'000);
    }
}

ProcessUse useOf(qint64 pid) {
    const QString folder = "/proc/" + QString::number(pid);
    QFile stat(folder + "/stat");
    QFile status(folder + "/status");
    // QProcess reports pid 0 for a program that is not running, so that case ends here as well.
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly) || !status.open(QIODevice::ReadOnly))
        throw BenchError("process " + std::to_string(pid) + " has ended");

    // The name in brackets may hold spaces; utime and stime are the 14th and 15th fields.
    const QByteArray line = stat.readAll();
    // Cutting after the last bracket copes with a name that itself holds one. The rest begins at
    // the third field, so the 14th is at index 14 - 3 = 11 and the 15th at 12.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        throw BenchError("cannot read " + stat.fileName().toStdString());
    static const double ticks = double(sysconf(_SC_CLK_TCK));
    // With 100 ticks a second, 250 user and 50 system ticks make 3.0 seconds.
    ProcessUse use{.cpuSeconds = (fields[11].toDouble() + fields[12].toDouble()) / ticks};
    for (const QByteArray& entry : status.readAll().split('\n')) {
        if (entry.startsWith("VmHWM:"))
            use.peakKiB = entry.mid(6).trimmed().split(' ').first().toLongLong();
        else if (entry.startsWith("VmRSS:"))
            use.residentKiB = entry.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return use;
}

bool settle(qint64 pid, Milliseconds timeout) {
    // The kernel counts CPU time in ticks of 10 ms, so a few quiet ticks in a row are the sign.
    constexpr int QUIET_POLLS = 3;
    QElapsedTimer timer;
    timer.start();
    double last = useOf(pid).cpuSeconds;
    for (int quiet = 0; quiet < QUIET_POLLS;) {
        if (timer.elapsed() >= timeout.count())
            return false;
        pause(100ms);
        const double now = useOf(pid).cpuSeconds;
        // Equal tick counts divide to the same double, so exact comparison works. One busy poll
        // starts the count again, so rest means three unchanged polls in a row, at least 300 ms.
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
    return true;
}

double coresAtRest(qint64 pid, Milliseconds window) {
    const double before = useOf(pid).cpuSeconds;
    pause(window);
    // The factor turns the window's milliseconds into seconds: 0.5 s of CPU time over 2000 ms is
    // 0.25 cores. The window must not be zero.
    return (useOf(pid).cpuSeconds - before) * 1e3 / double(window.count());
}

QString builtProgram(const QString& name) {
    const QString path = QCoreApplication::applicationDirPath() + '/' + name;
    if (!QFileInfo(path).isExecutable())
        throw BenchError(path.toStdString() + " has not been built");
    return path;
}

} // namespace parlobox::bench
