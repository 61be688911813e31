/*
 * Makes Qt and AMF values readable in GoogleTest failures, and holds the waiting and file helpers
 * that tests share. Text and Object are printed by way of Value, so describe() words all three.
 * waitUntil() turns the event loop between checks, which lets the calling thread's sockets and
 * timers make progress.
 */
#include "tests/support/Testing.h"

#include <QFile>
#include <QTest>

void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << testing::PrintToString(bytes.left(256).toStdString()) << " (" << bytes.size() << " bytes)";
}

namespace parlobox {

void PrintTo(const Text& text, std::ostream* out) {
    PrintTo(Value(text), out);
}

void PrintTo(const Value& value, std::ostream* out) {
    *out << describe(value).toStdString();
}

void PrintTo(const Object& object, std::ostream* out) {
    PrintTo(Value(object), out);
}

bool waitUntil(const std::function<bool()>& condition, Milliseconds limit) {
    const QDeadlineTimer deadline(limit);
    // The condition is checked before the deadline, so one that comes true during the last wait
    // still counts.
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(1);
    }
    return true;
}

QString sourcePath(const QString& relative) {
    return SOURCE_DIR "/" + relative;
}

QString buildPath(const QString& relative) {
    return BUILD_DIR "/" + relative;
}

QString vectorsPath(const QString& relative) {
    const QString folder = qEnvironmentVariable("PARLOBOX_VECTORS");
    return folder.isEmpty() ? QString() : folder + '/' + relative;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // A file that does not open fails the test, but the caller goes on with an empty array.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

} // namespace parlobox
