#include "platform/system/Stats.h"

#include <cstdio>
#include <mutex>

namespace parlobox::stats {

namespace {

constexpr qint64 FLUSH_INTERVAL_NS = 100'000'000;

struct StatsFile {
    StatsFile() {
        const QByteArray path = qgetenv("PARLOBOX_STATS");
        if (!path.isEmpty())
            file = std::fopen(path.constData(), "ae");
    }
    ~StatsFile() {
        if (file)
            std::fclose(file);
    }
    Q_DISABLE_COPY_MOVE(StatsFile)

    std::mutex mutex;
    std::FILE* file = nullptr;
    qint64 lastFlush = 0;
};

StatsFile& statsFile() {
    static StatsFile opened;
    return opened;
}

} // namespace

bool isOn() {
    static const bool on = statsFile().file != nullptr;
    return on;
}

void note(const char* event, const QString& values) {
    if (!isOn())
        return;
    const qint64 time = nanoseconds(std::chrono::steady_clock::now());
    const QByteArray text = values.toUtf8();
    StatsFile& stats = statsFile();
    const std::lock_guard lock(stats.mutex);
    std::fprintf(stats.file, "%lld %s%s%s\n", static_cast<long long>(time), event, text.isEmpty() ? "" : " ",
                 text.constData());
    // Whoever measures reads the file while the program runs, so a note waits at most this long; a wall notes
    // hundreds a second, which are written together.
    if (time - stats.lastFlush >= FLUSH_INTERVAL_NS) {
        std::fflush(stats.file);
        stats.lastFlush = time;
    }
}

} // namespace parlobox::stats
