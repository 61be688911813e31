#include "bench/wall/WallCost.h"

#include "bench/support/Lesson.h"
#include "bench/wall/StandIns.h"
#include "platform/system/Stats.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace parlobox::bench {

namespace {

constexpr int WALL = 45;
constexpr int SMALL_WALL = 9;
constexpr double FRAME_PERIOD_NS = 1e9 / StandIns::FPS;

/// ffmpeg playing every stream over RTMP, as the client does, and tiling and mixing them.
std::unique_ptr<Program> startReference(Lesson& lesson, const QStringList& streams, int threads) {
    QStringList arguments{"-hide_banner", "-loglevel", "error",
                          "-nostats",     "-progress", lesson.path("reference.progress")};
    QString videos;
    QString sounds;
    QStringList layout;
    const int columns = 9;
    for (int index = 0; index < streams.size(); ++index) {
        // The streams are made from the metadata; the sound comes with the first key frame. A short queue of an input
        // would hold up its reading while the mosaic waits on another, and the server drops video for a slow reader.
        arguments << "-thread_queue_size" << "1024";
        if (threads > 0)
            arguments << "-threads" << QString::number(threads);
        arguments << "-flv_metadata" << "1" << "-probesize" << "5000000" << "-analyzeduration" << "5000000" << "-f"
                  << "flv" << "-i" << lesson.rtmpUrl() + "/video/" + streams[index];
        videos += QString("[%1:v]").arg(index);
        sounds += QString("[%1:a]").arg(index);
        layout << QString("%1_%2")
                      .arg(index % columns * StandIns::SIZE.width())
                      .arg(index / columns * StandIns::SIZE.height());
    }
    const QString graph = QString("%1xstack=inputs=%2:layout=%3[v];%4amix=inputs=%2[a]")
                              .arg(videos)
                              .arg(streams.size())
                              .arg(layout.join('|'))
                              .arg(sounds);
    arguments << "-filter_complex" << graph << "-map" << "[v]" << "-map" << "[a]" << "-f" << "null" << "-";
    return std::make_unique<Program>("ffmpeg", arguments, QProcessEnvironment::systemEnvironment(),
                                     lesson.path("reference.log"));
}

/// Frames that the mosaic has been made of so far.
qint64 referenceFrames(Lesson& lesson) {
    QFile progress(lesson.path("reference.progress"));
    if (!progress.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = progress.readAll().split('\n');
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->startsWith("frame="))
            return line->mid(6).toLongLong();
    }
    return 0;
}

/// Each stream's latest counters, as the client noted them up to `time`.
struct FrameCounts {
    qint64 received = 0;
    qint64 painted = 0;
    int streams = 0;
};

FrameCounts framesUpTo(StatsLog& stats, qint64 time) {
    QHash<QString, std::pair<qint64, qint64>> latest;
    for (const StatsLog::Line& line : stats.lines()) {
        if (line.time <= time && line.event == "frames" && line.values.size() >= 3)
            latest.insert(line.values[0], {line.values[1].toLongLong(), line.values[2].toLongLong()});
    }
    FrameCounts counts{.streams = int(latest.size())};
    for (const auto& [received, painted] : latest) {
        counts.received += received;
        counts.painted += painted;
    }
    return counts;
}

/// Streams that the client painted in the last second.
int streamsPainted(StatsLog& stats) {
    const auto& lines = stats.lines();
    if (lines.empty())
        return 0;
    const qint64 since = lines.back().time - 1'000'000'000;
    QSet<QString> painted;
    for (auto line = lines.rbegin(); line != lines.rend() && line->time >= since; ++line) {
        if (line->event == "paint" && !line->values.isEmpty())
            painted.insert(line->values[0]);
    }
    return int(painted.size());
}

qint64 now() {
    return stats::nanoseconds(std::chrono::steady_clock::now());
}

struct Window {
    double clientSeconds = 0;
    double referenceSeconds = 0;
    double seconds = 0;
    FrameCounts before;
    FrameCounts after;
};

Window measureWindow(RunningClient& client, const Program* reference, const Pace& pace) {
    Window window;
    const qint64 start = now();
    const ProcessUse clientBefore = useOf(client.program->pid());
    const ProcessUse referenceBefore = reference ? useOf(reference->pid()) : ProcessUse{};
    pause(Milliseconds(pace.windowMs));
    const ProcessUse clientAfter = useOf(client.program->pid());
    const ProcessUse referenceAfter = reference ? useOf(reference->pid()) : ProcessUse{};
    const qint64 end = now();
    // The counters come every half second; the ones before the window's edges are taken.
    pause(700ms);
    window.seconds = double(end - start) / 1e9;
    window.clientSeconds = clientAfter.cpuSeconds - clientBefore.cpuSeconds;
    window.referenceSeconds = referenceAfter.cpuSeconds - referenceBefore.cpuSeconds;
    window.before = framesUpTo(*client.stats, start);
    window.after = framesUpTo(*client.stats, end);
    return window;
}

void waitForWall(RunningClient& client, int cells) {
    if (!waitFor([&] { return streamsPainted(*client.stats) >= cells || !client.program->isRunning(); }, 60s) ||
        !client.program->isRunning())
        throw BenchError(QString("the client did not paint %1 streams").arg(cells).toStdString());
}

} // namespace

WallCost measureWallCost(Lesson& lesson, const Pace& pace) {
    StandIns standIns(lesson, WALL);
    standIns.seat(QString::number(WALL));
    RunningClient client = lesson.launch("viewer", seed::WALL_ROOM, {0, 0});
    lesson.logIn(client, {0, 0});
    waitForWall(client, WALL);

    const std::unique_ptr<Program> reference = startReference(lesson, standIns.streamNames(), pace.referenceThreads);
    if (!waitFor([&] { return referenceFrames(lesson) > 0 || !reference->isRunning(); }, 120s) ||
        !reference->isRunning())
        throw BenchError("ffmpeg made no mosaic; see " + lesson.path("reference.log").toStdString());
    // ffmpeg opens its inputs one after the other, so the first ones have piled up meanwhile; it is measured once it
    // keeps pace with the streams, no faster.
    for (qint64 before = referenceFrames(lesson);;) {
        pause(1s);
        const qint64 after = referenceFrames(lesson);
        if (after - std::exchange(before, after) <= StandIns::FPS + 1)
            break;
        if (!reference->isRunning())
            throw BenchError("ffmpeg stopped; see " + lesson.path("reference.log").toStdString());
    }

    WallCost cost;
    for (int run = 0; run < pace.repeats; ++run) {
        if (run > 0) {
            standIns.seat(QString::number(WALL));
            waitForWall(client, WALL);
        }
        pause(Milliseconds(pace.warmUpMs));
        const Window wall = measureWindow(client, reference.get(), pace);
        if (run == 0)
            lesson.savePicture(lesson.path("wall.png"));
        cost.clientCores.add(wall.clientSeconds / wall.seconds);
        cost.referenceCores.add(wall.referenceSeconds / wall.seconds);
        cost.cpuRatio.add(wall.clientSeconds / wall.referenceSeconds);
        const qint64 received = wall.after.received - wall.before.received;
        const qint64 painted = wall.after.painted - wall.before.painted;
        if (received <= 0)
            throw BenchError("the client received no frames");
        cost.framesPainted.add(std::min(1.0, double(painted) / double(received)));
        const ProcessUse clientUse = useOf(client.program->pid());
        const ProcessUse referenceUse = useOf(reference->pid());
        cost.clientMiB.add(double(clientUse.peakKiB) / 1024);
        cost.referenceMiB.add(double(referenceUse.peakKiB) / 1024);
        cost.rssRatio.add(double(clientUse.peakKiB) / double(referenceUse.peakKiB));

        standIns.seat(QString::number(SMALL_WALL));
        pause(Milliseconds(pace.warmUpMs));
        const Window small = measureWindow(client, nullptr, pace);
        cost.clientCores9.add(small.clientSeconds / small.seconds);
        cost.costGrowth.add((wall.clientSeconds / wall.seconds / WALL) /
                            (small.clientSeconds / small.seconds / SMALL_WALL));
    }
    return cost;
}

Latency measureLatency(Lesson& lesson, const Pace& pace) {
    const QPoint left(0, 0);
    const QPoint right(Lesson::WINDOW.width(), 0);
    RunningClient speaker =
        lesson.launch("speaker", seed::LATENCY_ROOM, left, {"--camera", "pattern:speaker", "--microphone", "tone"});
    RunningClient listener = lesson.launch("listener", seed::LATENCY_ROOM, right);
    lesson.logIn(speaker, left);
    lesson.logIn(listener, right);
    // Both must be in the room before the speaker is put on the wall.
    pause(3s);
    lesson.inject(seed::LATENCY_ROOM,
                  {{"red5Type", "hugUpVideoEvent"}, {"operatorType", "isServer"}, {"user", Object{{"id", "2"}}}});

    const auto published = [&]() -> const StatsLog::Line* { return speaker.stats->first("publish"); };
    if (!waitFor([&] { return published() && streamsPainted(*listener.stats) > 0; }, 60s))
        throw BenchError("the listener did not paint the speaker's stream");
    const QString name = published()->values.value(0);
    const qint64 origin = published()->values.value(1).toLongLong();

    Latency latency;
    for (int run = 0; run < pace.repeats; ++run) {
        pause(Milliseconds(run == 0 ? pace.warmUpMs : 0));
        const qint64 start = now();
        pause(Milliseconds(pace.windowMs));
        const qint64 end = now();
        std::vector<double> delays;
        for (const StatsLog::Line& line : listener.stats->lines()) {
            if (line.event != "paint" || line.time < start || line.time > end || line.values.value(0) != name)
                continue;
            const qint64 captured = origin + line.values.value(1).toLongLong() * 1'000'000;
            delays.push_back(double(line.time - captured) / FRAME_PERIOD_NS);
        }
        if (delays.size() < 10)
            throw BenchError("the listener painted too few of the speaker's frames");
        std::ranges::sort(delays);
        latency.frames += int(delays.size());
        latency.p95Frames.add(delays[std::min(delays.size() - 1, size_t(std::ceil(0.95 * double(delays.size()))) - 1)]);
        latency.medianFrames.add(delays[delays.size() / 2]);
    }
    return latency;
}

} // namespace parlobox::bench
