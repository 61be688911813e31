#include "bench/wall/WallCost.h"

#include "bench/support/Lesson.h"
#include "bench/wall/StandIns.h"
#include "platform/system/Stats.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <utility>

namespace parlobox::bench {

namespace {

constexpr int WALL = 45;
constexpr int SMALL_WALL = 9;
constexpr double FRAME_PERIOD_NS = 1e9 / StandIns::FPS;

qint64 now() {
    return stats::nanoseconds(std::chrono::steady_clock::now());
}

/// ffmpeg playing every stream over RTMP, as the client does, and tiling and mixing them.
std::unique_ptr<Program> startReference(Lesson& lesson, const QStringList& streams, int threads) {
    // At the verbose level ffmpeg says at its end how many frames it decoded of each input.
    QStringList arguments{"-hide_banner", "-loglevel", "level+verbose",
                          "-nostats",     "-progress", lesson.path("reference.progress")};
    QString videos;
    QString sounds;
    QStringList layout;
    const int columns = 9;
    for (int index = 0; index < streams.size(); ++index) {
        // The streams are made from the metadata. A short queue of an input would hold up its reading while the mosaic
        // waits on another, and the server drops video for a slow reader.
        arguments << "-thread_queue_size" << "1024";
        if (threads > 0)
            arguments << "-threads" << QString::number(threads);
        // ffmpeg opens its inputs one after the other and reads none of them meanwhile, and the server drops a client
        // that has been silent for a minute. So the probe must be short: it waits for no frame rate, which the
        // metadata gives, and it lasts longer than the kept video since the last key frame, which comes at once, so
        // that it also sees the first sound.
        arguments << "-flv_metadata" << "1" << "-probesize" << "5000000" << "-analyzeduration" << "3000000"
                  << "-fpsprobesize" << "0" << "-f" << "flv" << "-i" << lesson.rtmpUrl() + "/video/" + streams[index];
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

/// The frames of ffmpeg's mosaic, dated when each count was first seen. ffmpeg reports them every half second, so the
/// report is read often.
class Mosaic {
public:
    explicit Mosaic(Lesson& lesson) : m_progress(lesson.path("reference.progress")) {}

    /// Runs the event loop for that long, reading the count as it goes.
    void follow(Milliseconds time) {
        const qint64 end = now() + std::chrono::nanoseconds(time).count();
        do {
            read();
            pause(50ms);
        } while (now() < end);
    }
    qint64 frames() const { return m_seen.empty() ? 0 : m_seen.back().frames; }
    /// Frames per second between the counts seen last before these times.
    double rate(qint64 from, qint64 to) const {
        const Count first = at(from);
        const Count last = at(to);
        return last.time > first.time ? double(last.frames - first.frames) * 1e9 / double(last.time - first.time) : 0;
    }

private:
    struct Count {
        qint64 time = 0;
        qint64 frames = 0;
    };

    void read() {
        if (!m_progress.isOpen() && !m_progress.open(QIODevice::ReadOnly))
            return;
        m_partial += m_progress.readAll();
        const qsizetype end = m_partial.lastIndexOf('\n');
        for (const QByteArray& line : m_partial.left(end + 1).split('\n')) {
            if (line.startsWith("frame=") && line.mid(6).toLongLong() != frames())
                m_seen.push_back({now(), line.mid(6).toLongLong()});
        }
        m_partial.remove(0, end + 1);
    }
    Count at(qint64 time) const {
        const auto after = std::ranges::upper_bound(m_seen, time, {}, &Count::time);
        return after == m_seen.begin() ? Count{} : *std::prev(after);
    }

    QFile m_progress;
    QByteArray m_partial;
    std::vector<Count> m_seen;
};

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

/// The frames per second that each stream brought the client between these times, on average: the pace that ffmpeg
/// must keep, whatever pauses the publishers make.
double streamRate(StatsLog& stats, qint64 from, qint64 to) {
    struct Seen {
        qint64 time = 0;
        qint64 received = 0;
    };
    QHash<QString, std::pair<Seen, Seen>> counters;
    for (const StatsLog::Line& line : stats.lines()) {
        if (line.time > to || line.event != "frames" || line.values.size() < 2)
            continue;
        auto& [first, last] = counters[line.values[0]];
        (line.time <= from ? first : last) = {line.time, line.values[1].toLongLong()};
    }
    double sum = 0;
    int streams = 0;
    for (const auto& [first, last] : counters) {
        if (first.time > 0 && last.time > first.time) {
            sum += double(last.received - first.received) * 1e9 / double(last.time - first.time);
            ++streams;
        }
    }
    return streams > 0 ? sum / streams : 0;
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

struct Window {
    double clientSeconds = 0;
    double referenceSeconds = 0;
    double seconds = 0;
    FrameCounts before;
    FrameCounts after;
    /// ffmpeg's mosaic frames over the frames of each stream, per second; 0 without ffmpeg.
    double referencePace = 0;
};

Window measureWindow(RunningClient& client, const Program* reference, Mosaic& mosaic, const Pace& pace) {
    Window window;
    const qint64 start = now();
    const ProcessUse clientBefore = useOf(client.program->pid());
    const ProcessUse referenceBefore = reference ? useOf(reference->pid()) : ProcessUse{};
    mosaic.follow(Milliseconds(pace.windowMs));
    const ProcessUse clientAfter = useOf(client.program->pid());
    const ProcessUse referenceAfter = reference ? useOf(reference->pid()) : ProcessUse{};
    const qint64 end = now();
    // The counters come every half second; the ones before the window's edges are taken.
    mosaic.follow(700ms);
    window.seconds = double(end - start) / 1e9;
    window.clientSeconds = clientAfter.cpuSeconds - clientBefore.cpuSeconds;
    window.referenceSeconds = referenceAfter.cpuSeconds - referenceBefore.cpuSeconds;
    window.before = framesUpTo(*client.stats, start);
    window.after = framesUpTo(*client.stats, end);
    if (reference)
        window.referencePace = mosaic.rate(start, end) / streamRate(*client.stats, start, end);
    return window;
}

/// ffmpeg is measured only while it makes a mosaic frame for each frame of the streams: any slower, and it is not
/// doing the whole work; any faster, and it is catching up on what piled up while it opened its inputs.
bool keepsPace(double pace) {
    return std::abs(pace - 1) <= 0.05;
}

void awaitSteadyReference(Lesson& lesson, RunningClient& client, const Program& reference, Mosaic& mosaic) {
    constexpr qint64 STRETCH_NS = 4'000'000'000;
    const auto failure = [&](const char* what) {
        return BenchError(what + ("; see " + lesson.path("reference.log").toStdString()));
    };
    if (!waitFor(
            [&] {
                mosaic.follow(50ms);
                return mosaic.frames() > 0 || !reference.isRunning();
            },
            120s) ||
        !reference.isRunning())
        throw failure("ffmpeg made no mosaic");
    const qint64 started = now();
    for (;;) {
        mosaic.follow(500ms);
        const qint64 time = now();
        if (!reference.isRunning())
            throw failure("ffmpeg stopped");
        if (time - started >= STRETCH_NS &&
            keepsPace(mosaic.rate(time - STRETCH_NS, time) / streamRate(*client.stats, time - STRETCH_NS, time)))
            return;
        if (time - started > 120'000'000'000)
            throw failure("ffmpeg did not keep pace with the streams");
    }
}

/// Reads ffmpeg's account, as it ends, of the frames that it decoded of each input. Every stream must have been
/// decoded whole: one that the server dropped, or whose video it thinned for a slow reader, would make the reference
/// cheaper than the work it stands for.
void checkReferenceDecodedAll(Lesson& lesson, Program& reference, int streams) {
    reference.stop();
    QFile log(lesson.path("reference.log"));
    if (!log.open(QIODevice::ReadOnly))
        throw BenchError("ffmpeg left no log");
    static const QRegularExpression decoded(R"(Input stream #(\d+):\d+ \(video\): .*; (\d+) frames decoded)");
    QHash<int, qint64> frames;
    for (const QByteArray& line : log.readAll().split('\n')) {
        if (line.contains("[error]") || line.contains("[fatal]"))
            throw BenchError("ffmpeg failed: " + line.toStdString());
        if (const QRegularExpressionMatch match = decoded.match(QString::fromUtf8(line)); match.hasMatch())
            frames.insert(match.captured(1).toInt(), match.captured(2).toLongLong());
    }
    if (frames.size() != streams)
        throw BenchError(QString("ffmpeg told of %1 streams decoded").arg(frames.size()).toStdString());
    const auto [fewest, most] = std::ranges::minmax(frames.values());
    // The inputs are opened one after the other, within a few seconds.
    if (fewest < most - 2 * StandIns::FPS)
        throw BenchError(QString("ffmpeg decoded %1 streams, from %2 to %3 frames each")
                             .arg(frames.size())
                             .arg(fewest)
                             .arg(most)
                             .toStdString());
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
    Mosaic mosaic(lesson);
    awaitSteadyReference(lesson, client, *reference, mosaic);

    WallCost cost;
    for (int run = 0; run < pace.repeats; ++run) {
        if (run > 0) {
            standIns.seat(QString::number(WALL));
            waitForWall(client, WALL);
        }
        mosaic.follow(Milliseconds(pace.warmUpMs));
        const Window wall = measureWindow(client, reference.get(), mosaic, pace);
        if (!keepsPace(wall.referencePace))
            throw BenchError(QString("ffmpeg made %1 mosaic frames for each frame of a stream")
                                 .arg(wall.referencePace)
                                 .toStdString());
        cost.referencePace.add(wall.referencePace);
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
        mosaic.follow(Milliseconds(pace.warmUpMs));
        const Window small = measureWindow(client, nullptr, mosaic, pace);
        cost.clientCores9.add(small.clientSeconds / small.seconds);
        cost.costGrowth.add((wall.clientSeconds / wall.seconds / WALL) /
                            (small.clientSeconds / small.seconds / SMALL_WALL));
    }
    checkReferenceDecodedAll(lesson, *reference, WALL);
    return cost;
}

Latency measureLatency(Lesson& lesson, const Pace& pace) {
    auto [speaker, listener, name, origin] = lesson.startSpeakerAndListener();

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
