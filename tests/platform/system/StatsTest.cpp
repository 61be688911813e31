#include "platform/system/Stats.h"

#include "tests/support/Testing.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

using namespace parlobox;

namespace {

QByteArray contentsOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The file is chosen once, on the first note of the process; ctest runs each test in a process of its own.
TEST(Stats, WritesTheLastNoteOfABurstWithoutWaitingForAnother) {
    const QTemporaryDir folder;
    const QString path = folder.filePath("stats.txt");
    qputenv("PARLOBOX_STATS", path.toUtf8());

    stats::note("first");
    stats::note("last", "2 of 2");

    QByteArray written;
    for (int wait = 0; wait < 100 && !written.contains(" last 2 of 2\n"); ++wait) {
        QThread::msleep(20);
        written = contentsOf(path);
    }
    EXPECT_TRUE(written.contains(" first\n")) << written.constData();
    EXPECT_TRUE(written.contains(" last 2 of 2\n")) << written.constData();
    qunsetenv("PARLOBOX_STATS");
}
