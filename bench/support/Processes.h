#pragma once

#include "platform/system/Clock.h"

#include <QProcess>

#include <functional>
#include <stdexcept>

namespace parlobox::bench {

/// The benchmark itself could not do its work; a missed target is no such failure.
struct BenchError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// Runs the event loop until `done` holds or the time is up, and says whether it holds.
bool waitFor(const std::function<bool()>& done, Milliseconds timeout);
/// Runs the event loop for that long.
void pause(Milliseconds time);

/// A program in a process of its own, for as long as the object lives. Its output goes to `log`.
class Program {
public:
    Program(const QString& path, const QStringList& arguments, const QProcessEnvironment& environment,
            const QString& log);
    ~Program();
    Q_DISABLE_COPY_MOVE(Program)

    qint64 pid() const { return m_process.processId(); }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    /// The steady clock just before the program was started, in nanoseconds.
    qint64 launchedAt() const { return m_launchedAt; }
    /// Ends the program, first politely.
    void stop();

private:
    QProcess m_process;
    qint64 m_launchedAt = 0;
};

/// What a running process has used so far, from /proc.
struct ProcessUse {
    /// User and system time of all its threads.
    double cpuSeconds = 0;
    /// The peak of its resident memory.
    qint64 peakKiB = 0;
    /// Its resident memory now.
    qint64 residentKiB = 0;
};

/// Throws when the process is gone.
ProcessUse useOf(qint64 pid);

/// Waits until the process has used no CPU time for a while, as far as /proc tells it, and says whether it came to
/// rest within the timeout.
bool settle(qint64 pid, Milliseconds timeout = 30s);

/// What the process spends over that window, in cores, when nothing is asked of it.
double coresAtRest(qint64 pid, Milliseconds window);

/// A program of this build, beside this one.
QString builtProgram(const QString& name);

} // namespace parlobox::bench
