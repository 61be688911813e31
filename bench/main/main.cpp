// Measures the client against its references and prints each figure beside its target: a table, or with --json one
// object by key. A missed target is reported, not failed; the exit status says only whether the measuring worked.

#include "bench/crowd/CrowdGrowth.h"
#include "bench/keying/KeyingFlood.h"
#include "bench/loss/LossLatency.h"
#include "bench/soak/SoakRssGrowth.h"
#include "bench/startup/Startup.h"
#include "bench/support/Conversation.h"
#include "bench/support/Lesson.h"
#include "bench/support/Processes.h"
#include "bench/wall/WallCost.h"
#include "bench/whiteboard/StrokeGrowth.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

using namespace parlobox;
using namespace parlobox::bench;

namespace {

struct Options {
    Pace pace;
    bool json = false;
    bool quick = false;
    /// Keeps the folders with the logs and the pictures of what was measured.
    bool keep = false;
    /// Measures only the keys that start with this, such as "wall" or "startup".
    QString only;
};

/// Measures once, on first use, what several keys are read from.
template <typename Figures>
class Once {
public:
    explicit Once(std::function<Figures()> measure) : m_measure(std::move(measure)) {}
    const Figures& operator()() {
        if (!m_figures)
            m_figures = m_measure();
        return *m_figures;
    }
    bool measured() const { return m_figures.has_value(); }

private:
    std::function<Figures()> m_measure;
    std::optional<Figures> m_figures;
};

enum class Bound { AtMost, AtLeast };

struct Key {
    const char* name;
    Bound bound;
    double target;
    std::function<Samples()> measure;
};

struct Result {
    const Key* key;
    Samples samples;

    bool holds() const {
        const double value = samples.median();
        return key->bound == Bound::AtMost ? value <= key->target : value >= key->target;
    }
};

/// Each group of keys runs against a fresh server and display, so that one leaves nothing behind for the next. The
/// server's arguments are asked for only when the group is measured, since asking may fail.
template <typename Figures>
std::function<Figures()> inLesson(const Options& options, Figures (*measure)(Lesson&, const Pace&),
                                  QStringList (*serverArguments)() = nullptr) {
    return [&options, measure, serverArguments] {
        Lesson lesson(serverArguments ? serverArguments() : QStringList());
        lesson.setKept(options.keep);
        return measure(lesson, options.pace);
    };
}

QString details(Once<WallCost>& wall, Once<Latency>& latency, Once<LossLatency>& loss, Once<Startup>& startup,
                Once<CrowdGrowth>& crowd, Once<StrokeGrowth>& strokes, Once<SoakRssGrowth>& soak,
                Once<KeyingFlood>& keying, Once<KeyingFrames>& frames) {
    // Only the groups that were measured are described.
    QString text;
    if (wall.measured())
        text +=
            QString("wall of 45: client %1 cores, ffmpeg %2 cores, with one decoding thread per stream %7 cores; at 9 "
                    "cells the client %3 cores\n"
                    "peak memory: client %4 MiB, ffmpeg %5 MiB\n"
                    "ffmpeg's pace, mosaic frames over each stream's frames: %6\n")
                .arg(wall().clientCores.describe(), wall().referenceCores.describe(), wall().clientCores9.describe(),
                     wall().clientMiB.describe(), wall().referenceMiB.describe(), wall().referencePace.describe(),
                     wall().leanReferenceCores.describe());
    if (latency.measured())
        text += QString("capture to paint: median %1 frame periods over %2 frames\n")
                    .arg(latency().medianFrames.describe())
                    .arg(latency().frames);
    if (loss.measured())
        text +=
            QString("at %1 % loss each way, peer to peer: sound heard %2 ms after its picture (median); %3 frames\n")
                .arg(loss().loss * 100)
                .arg(loss().soundBehindMs.describe())
                .arg(loss().frames);
    if (startup.measured())
        text += QString("start-up: client %1 ms, empty window %2 ms\n")
                    .arg(startup().clientMs.describe(), startup().windowMs.describe());
    if (crowd.measured())
        text += QString("a join and its repaint: %1 ms of client CPU among %2 users, %3 ms among %4; bursts of %5\n")
                    .arg(crowd().smallMs.describe())
                    .arg(crowd().smallCrowd)
                    .arg(crowd().largeMs.describe())
                    .arg(crowd().largeCrowd)
                    .arg(crowd().burst);
    if (strokes.measured())
        text += QString("a thousand pen moves: %1 ms of client CPU at first, %2 ms next, %3 ms after %4; %5 marks on "
                        "the page\n")
                    .arg(strokes().firstMs, 0, 'f', 0)
                    .arg(strokes().secondMs, 0, 'f', 0)
                    .arg(strokes().lastMs, 0, 'f', 0)
                    .arg(strokes().moves - 1000)
                    .arg(strokes().marks);
    if (keying.measured())
        text += QString("HTTP's slowest twentieth: %1 ms, under %2 keyings from one host %3 ms\n")
                    .arg(keying().calmMs.describe())
                    .arg(keying().keyings)
                    .arg(keying().floodedMs.describe());
    if (frames.measured())
        text += QString("a member's camera painted by another: %1 frames/s, under %2 keyings at its port %3 frames/s\n")
                    .arg(frames().calmFps.describe())
                    .arg(frames().keyings)
                    .arg(frames().floodedFps.describe());
    if (soak.measured()) {
        QStringList trend;
        for (const qint64 kiB : soak().trendKiB)
            trend << QString::number(kiB / 1024);
        text += QString("resident memory every %1 cycles: %2 MiB\n").arg(soak().earlyCycles).arg(trend.join(' '));
    }
    return text;
}

Options readOptions(const QCoreApplication& application) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Measures the Parlobox client beside its references.");
    parser.addHelpOption();
    parser.addOptions(
        {{"json", "Print one JSON object by key."},
         {"quick", "A few seconds for each figure, to see that the benchmark works."},
         {"keep", "Keep the working folders, with the logs and pictures of what was measured."},
         {"only", "Measure only the keys that start with this, such as wall or startup.", "prefix"},
         {"reference-threads", "Decoder threads of the reference ffmpeg (default: its own choice).", "n", "0"}});
    parser.process(application);
    Options options{.json = parser.isSet("json"), .quick = parser.isSet("quick"), .keep = parser.isSet("keep")};
    if (options.quick)
        options.pace = {.warmUpMs = 2000, .windowMs = 3000, .repeats = 1, .quick = true};
    options.only = parser.value("only");
    options.pace.referenceThreads = std::max(0, parser.value("reference-threads").toInt());
    return options;
}

} // namespace

int main(int argc, char** argv) {
    // It has no windows of its own; the clients get a display of their own.
    const QCoreApplication application(argc, argv);
    const Options options = readOptions(application);

    Once wall(inLesson(options, &measureWallCost));
    Once latency(inLesson(options, &measureLatency));
    Once loss(inLesson(options, &measureLossLatency, &peerToPeerServer));
    Once startup(inLesson(options, &measureStartup));
    Once crowd(inLesson(options, &measureCrowdGrowth));
    Once strokes(inLesson(options, &measureStrokeGrowth));
    Once soak(inLesson(options, &measureSoakRssGrowth));
    Once keying(inLesson(options, &measureKeyingFlood));
    Once frames(inLesson(options, &measureKeyingFrames, &peerToPeerServer));
    const std::vector<Key> keys{
        {"wall_cpu_ratio", Bound::AtMost, 0.8, [&] { return wall().cpuRatio; }},
        {"wall_cpu_ratio_lean", Bound::AtMost, 0.8, [&] { return wall().cpuRatioLean; }},
        {"wall_rss_ratio", Bound::AtMost, 0.8, [&] { return wall().rssRatio; }},
        {"wall_frames_painted", Bound::AtLeast, 0.99, [&] { return wall().framesPainted; }},
        {"wall_picture_psnr_db", Bound::AtLeast, 38, [&] { return wall().picturePsnr; }},
        {"wall_cost_growth", Bound::AtMost, 1.1, [&] { return wall().costGrowth; }},
        {"latency_p95_frames", Bound::AtMost, 1.5, [&] { return latency().p95Frames; }},
        {"loss_latency_ms", Bound::AtMost, 40, [&] { return loss().medianMs; }},
        {"loss_latency_p95_ms", Bound::AtMost, 160, [&] { return loss().p95Ms; }},
        {"loss_av_sync_share", Bound::AtLeast, 0.95, [&] { return loss().inStep; }},
        {"loss_sound_unbroken", Bound::AtLeast, 0.96, [&] { return loss().soundUnbroken; }},
        {"startup_ratio", Bound::AtMost, 2.5, [&] { return startup().ratio; }},
        {"crowd_growth", Bound::AtMost, 3, [&] { return crowd().ratio; }},
        {"stroke_growth", Bound::AtMost, 2, [&] { return strokes().ratio; }},
        {"soak_rss_growth", Bound::AtMost, 1.1, [&] { return soak().ratio; }},
        {"keying_flood_http_ratio", Bound::AtMost, 2, [&] { return keying().httpRatio; }},
        {"keying_flood_connect_s", Bound::AtMost, 2, [&] { return keying().connectSeconds; }},
        {"keying_flood_frame_ratio", Bound::AtLeast, 0.9, [&] { return frames().ratio; }},
    };

    std::vector<Result> results;
    try {
        for (const Key& key : keys)
            if (QString(key.name).startsWith(options.only))
                results.push_back({&key, key.measure()});
    } catch (const BenchError& error) {
        std::fprintf(stderr, "parlobox-bench: the benchmark broke: %s\n", error.what());
        return 1;
    }

    if (options.json) {
        QJsonObject figures;
        for (const Result& result : results) {
            const double value = result.samples.median();
            figures.insert(result.key->name, std::isfinite(value) ? QJsonValue(value) : QJsonValue());
        }
        std::printf("%s", QJsonDocument(figures).toJson(QJsonDocument::Indented).constData());
        return 0;
    }
    std::printf("%-24s %-38s %-12s %s\n", "key", "measured (range)", "target", "");
    for (const Result& result : results) {
        const QString target = QString(result.key->bound == Bound::AtMost ? "<= %1" : ">= %1").arg(result.key->target);
        std::printf("%-24s %-38s %-12s %s\n", result.key->name, qPrintable(result.samples.describe()),
                    qPrintable(target), result.holds() ? "holds" : "MISSED");
    }
    std::printf("\n%s", qPrintable(details(wall, latency, loss, startup, crowd, strokes, soak, keying, frames)));
    return 0;
}
