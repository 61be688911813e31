#pragma once

#include <QLoggingCategory>
#include <QMutex>
#include <QString>

namespace parlobox {

/// Collects the lines of the log for as long as it lives; by default those of every category of ours.
struct LogLines {
    explicit LogLines(const char* rules = "parlobox.*=true")
        : previous(qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& line) {
              // The engine's threads write to the log too.
              const QMutexLocker locked(&mutex());
              text() += line + '\n';
          })) {
        text().clear();
        QLoggingCategory::setFilterRules(rules);
    }
    ~LogLines() {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules({});
    }
    LogLines(const LogLines&) = delete;
    LogLines& operator=(const LogLines&) = delete;

    /// Without the lock, for a test whose log only its own thread writes.
    static QString& text() {
        static QString lines;
        return lines;
    }
    /// A copy taken under the lock.
    static QString snapshot() {
        const QMutexLocker locked(&mutex());
        return text();
    }

    static void clear() {
        const QMutexLocker locked(&mutex());
        text().clear();
    }

    QtMessageHandler previous;

private:
    static QMutex& mutex() {
        static QMutex lock;
        return lock;
    }
};

} // namespace parlobox
