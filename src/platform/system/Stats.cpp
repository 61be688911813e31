#include "platform/system/Stats.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

namespace parlobox::stats {

namespace {

constexpr qint64 FLUSH_INTERVAL_NS = 100'000'000;

struct StatsFile {
    StatsFile() {
        const QByteArray path = qgetenv("PARLOBOX_STATS");
        if (!path.isEmpty())
            file = std::fopen(path.constData(), "ae");
        if (file)
            flusher = std::jthread([this](const std::stop_token& stop) { flushWhileOpen(stop); });
    }
    ~StatsFile() {
        // Stops and joins the flusher before the file goes.
        flusher = {};
        if (file)
            std::fclose(file);
    }
    Q_DISABLE_COPY_MOVE(StatsFile)

    /// The last note of a burst would otherwise wait for one that may never come.
    void flushWhileOpen(const std::stop_token& stop) {
        std::unique_lock lock(mutex);
        while (!stop.stop_requested()) {
            wake.wait_for(lock, stop, std::chrono::nanoseconds(FLUSH_INTERVAL_NS), [] { return false; });
            if (std::exchange(isPending, false))
                std::fflush(file);
        }
    }

    std::mutex mutex;
    std::condition_variable_any wake;
    std::FILE* file = nullptr;
    qint64 lastFlush = 0;
    bool isPending = false;
    std::jthread flusher;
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
        stats.isPending = false;
    } else {
        stats.isPending = true;
    }
}

} // namespace parlobox::stats
