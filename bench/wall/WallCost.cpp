#include "bench/wall/WallCost.h"

#include "bench/support/Conversation.h"
#include "bench/support/Lesson.h"
#include "bench/wall/StandIns.h"
#include "platform/system/Stats.h"

#include <QFile>
#include <QHash>
#include <QImage>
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

/// ffmpeg playing every stream over RTMP, as the client does, and tiling and mixing them. Its files are named `name`.
std::unique_ptr<Program> startReference(Lesson& lesson, const QStringList& streams, int threads, const QString& name) {
    // At the verbose level ffmpeg says at its end how many frames it decoded of each input.
    QStringList arguments{"-hide_banner", "-loglevel", "level+verbose",
                          "-nostats",     "-progress", lesson.path(name + ".progress")};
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
                                     lesson.path(name + ".log"));
}

/// The frames of ffmpeg's mosaic, dated when each count was first seen. ffmpeg reports them every half second, so the
/// report is read often.
class Mosaic {
public:
    Mosaic(Lesson& lesson, const QString& name) : m_progress(lesson.path(name + ".progress")) {}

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

    Count at(qint64 time) const {
        const auto after = std::ranges::upper_bound(m_seen, time, {}, &Count::time);
        return after == m_seen.begin() ? Count{} : *std::prev(after);
    }

    QFile m_progress;
    QByteArray m_partial;
    std::vector<Count> m_seen;
};

/// ffmpeg doing the wall's work beside the client, and the frames of its mosaic.
struct Reference {
    Reference(Lesson& lesson, const QStringList& streams, int threads, const QString& name)
        : name(name), program(startReference(lesson, streams, threads, name)), mosaic(lesson, name) {}

    QString name;
    std::unique_ptr<Program> program;
    Mosaic mosaic;
};

using References = std::vector<Reference*>;

/// Runs the event loop for that long, reading the mosaics' counts as it goes.
void follow(const References& references, Milliseconds time) {
    const qint64 end = now() + std::chrono::nanoseconds(time).count();
    do {
        for (Reference* reference : references)
            reference->mosaic.read();
        pause(50ms);
    } while (now() < end);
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
    double seconds = 0;
    FrameCounts before;
    FrameCounts after;
    /// By reference: its CPU, and its mosaic frames over the frames of each stream, per second.
    std::vector<double> referenceSeconds;
    std::vector<double> referencePaces;
};

Window measureWindow(RunningClient& client, const References& references, const Pace& pace) {
    Window window;
    const qint64 start = now();
    const ProcessUse clientBefore = useOf(client.program->pid());
    std::vector<ProcessUse> referencesBefore;
    for (const Reference* reference : references)
        referencesBefore.push_back(useOf(reference->program->pid()));
    follow(references, Milliseconds(pace.windowMs));
    const ProcessUse clientAfter = useOf(client.program->pid());
    for (size_t index = 0; index < references.size(); ++index)
        window.referenceSeconds.push_back(useOf(references[index]->program->pid()).cpuSeconds -
                                          referencesBefore[index].cpuSeconds);
    const qint64 end = now();
    // The counters come every half second; the ones before the window's edges are taken.
    follow(references, 700ms);
    window.seconds = double(end - start) / 1e9;
    window.clientSeconds = clientAfter.cpuSeconds - clientBefore.cpuSeconds;
    window.before = framesUpTo(*client.stats, start);
    window.after = framesUpTo(*client.stats, end);
    for (const Reference* reference : references)
        window.referencePaces.push_back(reference->mosaic.rate(start, end) / streamRate(*client.stats, start, end));
    return window;
}

/// ffmpeg is measured only while it makes a mosaic frame for each frame of the streams: any slower, and it is not
/// doing the whole work; any faster, and it is catching up on what piled up while it opened its inputs.
bool keepsPace(double pace) {
    return std::abs(pace - 1) <= 0.05;
}

void awaitSteadyReference(Lesson& lesson, RunningClient& client, Reference& steadied, const References& all) {
    constexpr qint64 STRETCH_NS = 4'000'000'000;
    const Program& reference = *steadied.program;
    const Mosaic& mosaic = steadied.mosaic;
    const auto failure = [&](const char* what) {
        return BenchError(what + ("; see " + lesson.path(steadied.name + ".log").toStdString()));
    };
    if (!waitFor(
            [&] {
                follow(all, 50ms);
                return mosaic.frames() > 0 || !reference.isRunning();
            },
            120s) ||
        !reference.isRunning())
        throw failure("ffmpeg made no mosaic");
    const qint64 started = now();
    for (;;) {
        follow(all, 500ms);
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
void checkReferenceDecodedAll(Lesson& lesson, Reference& reference, int streams) {
    reference.program->stop();
    QFile log(lesson.path(reference.name + ".log"));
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

/// Where the client paints a stream's frames, in pixels of its window, and the size it scaled them to before it cut
/// them to that area.
struct Place {
    QRect area;
    QSize scaled;

    bool operator==(const Place&) const = default;
};

/// A picture of the display while the wall is shown, and where each stream was painted then.
struct Snapshot {
    QString file;
    QHash<QString, Place> places;
};

Snapshot takeSnapshot(Lesson& lesson, StatsLog& stats, const QString& file) {
    Snapshot snapshot{.file = file};
    lesson.savePicture(file);
    const qint64 time = now();
    for (const StatsLog::Line& line : stats.lines()) {
        if (line.time > time || line.event != "frame-area" || line.values.size() < 7)
            continue;
        const auto number = [&](int index) { return line.values[index].toInt(); };
        snapshot.places.insert(line.values[0],
                               {QRect(number(1), number(2), number(3), number(4)), QSize(number(5), number(6))});
    }
    return snapshot;
}

/// Every frame of a clip, decoded in full and scaled to the place as the client would, only as well as ffmpeg can: the
/// part of the picture that the place shows, scaled to its size by averaging areas, each pixel with colours of its own.
std::vector<QImage> referenceFrames(const QString& clip, const Place& place) {
    const QSize size = place.area.size();
    const QSize part(StandIns::SIZE.width() * size.width() / place.scaled.width(),
                     StandIns::SIZE.height() * size.height() / place.scaled.height());
    const QString filter = QString("crop=%1:%2:%3:%4,scale=%5:%6:flags=area+accurate_rnd+full_chroma_int")
                               .arg(part.width())
                               .arg(part.height())
                               .arg((StandIns::SIZE.width() - part.width()) / 2)
                               .arg((StandIns::SIZE.height() - part.height()) / 2)
                               .arg(size.width())
                               .arg(size.height());
    QProcess decode;
    decode.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-i", clip, "-an", "-vf", filter, "-f", "rawvideo",
                            "-pix_fmt", "rgb24", "-"});
    if (!decode.waitForFinished(60'000) || decode.exitCode() != 0)
        throw BenchError("ffmpeg could not decode " + clip.toStdString());
    const QByteArray pixels = decode.readAllStandardOutput();
    const qsizetype frameBytes = qsizetype(size.width()) * size.height() * 3;
    std::vector<QImage> frames;
    for (qsizetype offset = 0; offset + frameBytes <= pixels.size(); offset += frameBytes)
        frames.push_back(QImage(reinterpret_cast<const uchar*>(pixels.constData() + offset), size.width(),
                                size.height(), size.width() * 3, QImage::Format_RGB888)
                             .copy());
    if (frames.empty())
        throw BenchError("ffmpeg decoded nothing of " + clip.toStdString());
    return frames;
}

/// The brightness of a pixel of RGB888, by the weights of the streams' colour space.
double brightness(const uchar* pixel) {
    return 0.299 * pixel[0] + 0.587 * pixel[1] + 0.114 * pixel[2];
}

/// The peak signal-to-noise ratio of the brightness of `frame` painted at `corner` of `screen`, over what neither the
/// rounded corners nor the name plate at the bottom cover. Brightness, as video is judged: the colours have a quarter
/// of its samples, and on the clip's saturated bars where a scaler puts them would swamp all else.
double psnr(const QImage& screen, QPoint corner, const QImage& frame) {
    constexpr int INSET = 8;
    double squares = 0;
    qint64 samples = 0;
    for (int y = INSET; y < frame.height() * 2 / 3; ++y) {
        const uchar* painted = screen.constScanLine(corner.y() + y) + 3 * (corner.x() + INSET);
        const uchar* wanted = frame.constScanLine(y) + 3 * INSET;
        for (int x = 0; x < frame.width() - 2 * INSET; ++x) {
            const double difference = brightness(painted + 3 * x) - brightness(wanted + 3 * x);
            squares += difference * difference;
        }
        samples += frame.width() - 2 * INSET;
    }
    return samples == 0 ? 0 : squares == 0 ? 99 : 10 * std::log10(255.0 * 255.0 * double(samples) / squares);
}

/// The median over the cells of how closely each matches the frame of its clip that it shows.
double picturePsnr(const Snapshot& snapshot, const StandIns& standIns,
                   QHash<QString, std::pair<Place, std::vector<QImage>>>& decoded) {
    const QImage screen = QImage(snapshot.file).convertToFormat(QImage::Format_RGB888);
    if (screen.isNull())
        throw BenchError("no picture of the wall in " + snapshot.file.toStdString());
    const QStringList names = standIns.streamNames();
    std::vector<double> cells;
    for (int index = 0; index < names.size(); ++index) {
        const auto place = snapshot.places.find(names[index]);
        if (place == snapshot.places.end() || place->area.width() <= 16 || place->area.height() <= 24 ||
            !screen.rect().contains(place->area))
            continue;
        auto& [decodedPlace, frames] = decoded[names[index]];
        if (frames.empty() || decodedPlace != *place)
            decoded[names[index]] = {*place, referenceFrames(standIns.clip(index), *place)};
        // The clip loops, so the cell shows one of its frames; which one, the best match tells.
        double best = 0;
        for (const QImage& frame : decoded[names[index]].second)
            best = std::max(best, psnr(screen, place->area.topLeft(), frame));
        cells.push_back(best);
    }
    if (qsizetype(cells.size()) < names.size() / 2)
        throw BenchError(QString("the client told where %1 cells are painted").arg(cells.size()).toStdString());
    std::ranges::nth_element(cells, cells.begin() + ptrdiff_t(cells.size() / 2));
    return cells[cells.size() / 2];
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

    // Both references run in the same windows: ffmpeg as it chooses to decode, and with one decoding thread per
    // stream, as the client decodes.
    Reference reference(lesson, standIns.streamNames(), pace.referenceThreads, "reference");
    Reference lean(lesson, standIns.streamNames(), 1, "reference-lean");
    const References references{&reference, &lean};
    awaitSteadyReference(lesson, client, reference, references);
    awaitSteadyReference(lesson, client, lean, references);

    WallCost cost;
    std::vector<Snapshot> snapshots;
    for (int run = 0; run < pace.repeats; ++run) {
        if (run > 0) {
            standIns.seat(QString::number(WALL));
            waitForWall(client, WALL);
        }
        follow(references, Milliseconds(pace.warmUpMs));
        const Window wall = measureWindow(client, references, pace);
        for (size_t index = 0; index < references.size(); ++index) {
            if (!keepsPace(wall.referencePaces[index]))
                throw BenchError(QString("ffmpeg made %1 mosaic frames for each frame of a stream; see %2")
                                     .arg(wall.referencePaces[index])
                                     .arg(lesson.path(references[index]->name + ".log"))
                                     .toStdString());
        }
        cost.referencePace.add(wall.referencePaces[0]);
        snapshots.push_back(takeSnapshot(lesson, *client.stats, lesson.path(QString("wall-%1.png").arg(run + 1))));
        cost.clientCores.add(wall.clientSeconds / wall.seconds);
        cost.referenceCores.add(wall.referenceSeconds[0] / wall.seconds);
        cost.leanReferenceCores.add(wall.referenceSeconds[1] / wall.seconds);
        cost.cpuRatio.add(wall.clientSeconds / wall.referenceSeconds[0]);
        cost.cpuRatioLean.add(wall.clientSeconds / wall.referenceSeconds[1]);
        const qint64 received = wall.after.received - wall.before.received;
        const qint64 painted = wall.after.painted - wall.before.painted;
        if (received <= 0)
            throw BenchError("the client received no frames");
        cost.framesPainted.add(std::min(1.0, double(painted) / double(received)));
        const ProcessUse clientUse = useOf(client.program->pid());
        const ProcessUse referenceUse = useOf(reference.program->pid());
        cost.clientMiB.add(double(clientUse.peakKiB) / 1024);
        cost.referenceMiB.add(double(referenceUse.peakKiB) / 1024);
        cost.rssRatio.add(double(clientUse.peakKiB) / double(referenceUse.peakKiB));

        standIns.seat(QString::number(SMALL_WALL));
        follow(references, Milliseconds(pace.warmUpMs));
        const Window small = measureWindow(client, references, pace);
        cost.clientCores9.add(small.clientSeconds / small.seconds);
        cost.costGrowth.add((wall.clientSeconds / wall.seconds / WALL) /
                            (small.clientSeconds / small.seconds / SMALL_WALL));
    }
    checkReferenceDecodedAll(lesson, reference, WALL);
    checkReferenceDecodedAll(lesson, lean, WALL);
    QHash<QString, std::pair<Place, std::vector<QImage>>> decoded;
    for (const Snapshot& snapshot : snapshots)
        cost.picturePsnr.add(picturePsnr(snapshot, standIns, decoded));
    return cost;
}

Latency measureLatency(Lesson& lesson, const Pace& pace) {
    const Conversation talk = startConversation(lesson);

    Latency latency;
    for (int run = 0; run < pace.repeats; ++run) {
        pause(Milliseconds(run == 0 ? pace.warmUpMs : 0));
        const qint64 start = now();
        pause(Milliseconds(pace.windowMs));
        const qint64 end = now();
        std::vector<double> delays;
        for (const StatsLog::Line& line : talk.listener.stats->lines()) {
            if (line.event != "paint" || line.time < start || line.time > end || line.values.value(0) != talk.stream)
                continue;
            delays.push_back(double(line.time - talk.capturedAt(line.values.value(1).toLongLong())) / FRAME_PERIOD_NS);
        }
        if (delays.size() < 10)
            throw BenchError("the listener painted too few of the speaker's frames");
        std::ranges::sort(delays);
        latency.frames += int(delays.size());
        latency.p95Frames.add(percentile(delays, 0.95));
        latency.medianFrames.add(delays[delays.size() / 2]);
    }
    return latency;
}

} // namespace parlobox::bench
