#include "platform/system/Stats.h"

#include <cstdio>
#include <mutex>

namespace parlobox::stats {

namespace {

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
    // Flushed at once, since whoever measures reads the file while the program runs.
    std::fprintf(stats.file, "%lld %s%s%s\n", static_cast<long long>(time), event, text.isEmpty() ? "" : " ",
                 text.constData());
    std::fflush(stats.file);
}

} // namespace parlobox::stats
