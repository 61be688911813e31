// Measures the client against its references and prints each figure beside its target: a table, or with --json one
// object by key. A missed target is reported, not failed; the exit status says only whether the measuring worked.

#include "bench/startup/Startup.h"
#include "bench/support/Lesson.h"
#include "bench/support/Processes.h"
#include "bench/wall/WallCost.h"
#include "bench/whiteboard/StrokeGrowth.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>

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
    /// Keeps the folder with the logs and the picture of the wall.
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

/// Each group of keys runs against a fresh server and display, so that one leaves nothing behind for the next.
template <typename Figures>
std::function<Figures()> inLesson(const Options& options, Figures (*measure)(Lesson&, const Pace&)) {
    return [&options, measure] {
        Lesson lesson;
        lesson.setKept(options.keep);
        return measure(lesson, options.pace);
    };
}

Samples strokeGrowth(const Options& options) {
    Samples samples;
    samples.add(measureStrokeGrowth(options.quick ? 10'000 : 100'000).ratio());
    return samples;
}

/// The crowd and the soak measure the whole memory and time of a client in one process, so each runs in a process of
/// its own, a program of this build that prints "ratio=" on its first line.
Samples ratioOfProgram(const QString& name, const Options& options) {
    QProcess program;
    program.start(builtProgram(name), options.quick ? QStringList{"--quick"} : QStringList{});
    // The soak's 500 cycles take some minutes.
    if (!program.waitForFinished(30 * 60 * 1000))
        throw BenchError(qPrintable(name + " did not finish"));
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    const QRegularExpressionMatch ratio = QRegularExpression(R"(\bratio=([0-9.]+))").match(output);
    if (program.exitStatus() != QProcess::NormalExit || !ratio.hasMatch())
        throw BenchError(qPrintable(name + " gave no figure: " + output + program.readAllStandardError()));
    Samples samples;
    samples.add(ratio.captured(1).toDouble());
    return samples;
}

QString details(Once<WallCost>& wall, Once<Latency>& latency, Once<Startup>& startup) {
    // Only the groups that were measured are described.
    QString text;
    if (wall.measured())
        text +=
            QString("wall of 45: client %1 cores, ffmpeg %2 cores; at 9 cells the client %3 cores\n"
                    "peak memory: client %4 MiB, ffmpeg %5 MiB\n"
                    "ffmpeg's pace, mosaic frames over each stream's frames: %6\n")
                .arg(wall().clientCores.describe(), wall().referenceCores.describe(), wall().clientCores9.describe(),
                     wall().clientMiB.describe(), wall().referenceMiB.describe(), wall().referencePace.describe());
    if (latency.measured())
        text += QString("capture to paint: median %1 frame periods over %2 frames\n")
                    .arg(latency().medianFrames.describe())
                    .arg(latency().frames);
    if (startup.measured())
        text += QString("start-up: client %1 ms, empty window %2 ms\n")
                    .arg(startup().clientMs.describe(), startup().windowMs.describe());
    return text;
}

Options readOptions(const QApplication& application) {
    QCommandLineParser parser;
    parser.setApplicationDescription("Measures the Parlobox client beside its references.");
    parser.addHelpOption();
    parser.addOptions(
        {{"json", "Print one JSON object by key."},
         {"quick", "A few seconds for each figure, to see that the benchmark works."},
         {"keep", "Keep the working folders, with the logs and a picture of the wall."},
         {"only", "Measure only the keys that start with this, such as wall or startup.", "prefix"},
         {"reference-threads", "Decoder threads of the reference ffmpeg (default: its own choice).", "n", "0"}});
    parser.process(application);
    Options options{.json = parser.isSet("json"), .quick = parser.isSet("quick"), .keep = parser.isSet("keep")};
    if (options.quick)
        options.pace = {.warmUpMs = 2000, .windowMs = 3000, .repeats = 1};
    options.only = parser.value("only");
    options.pace.referenceThreads = std::max(0, parser.value("reference-threads").toInt());
    return options;
}

} // namespace

int main(int argc, char** argv) {
    // Its own windows are the board's, drawn offscreen; the clients get a display of their own.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const Options options = readOptions(application);

    Once wall(inLesson(options, &measureWallCost));
    Once latency(inLesson(options, &measureLatency));
    Once startup(inLesson(options, &measureStartup));
    const std::vector<Key> keys{
        {"wall_cpu_ratio", Bound::AtMost, 0.8, [&] { return wall().cpuRatio; }},
        {"wall_rss_ratio", Bound::AtMost, 0.8, [&] { return wall().rssRatio; }},
        {"wall_frames_painted", Bound::AtLeast, 0.99, [&] { return wall().framesPainted; }},
        {"wall_cost_growth", Bound::AtMost, 1.1, [&] { return wall().costGrowth; }},
        {"latency_p95_frames", Bound::AtMost, 1.5, [&] { return latency().p95Frames; }},
        {"startup_ratio", Bound::AtMost, 2.5, [&] { return startup().ratio; }},
        {"crowd_growth", Bound::AtMost, 3, [&] { return ratioOfProgram("parlobox-crowd-bench", options); }},
        {"stroke_growth", Bound::AtMost, 2, [&] { return strokeGrowth(options); }},
        {"soak_rss_growth", Bound::AtMost, 1.1, [&] { return ratioOfProgram("parlobox-soak-bench", options); }},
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
    std::printf("%-22s %-38s %-12s %s\n", "key", "measured (range)", "target", "");
    for (const Result& result : results) {
        const QString target = QString(result.key->bound == Bound::AtMost ? "<= %1" : ">= %1").arg(result.key->target);
        std::printf("%-22s %-38s %-12s %s\n", result.key->name, qPrintable(result.samples.describe()),
                    qPrintable(target), result.holds() ? "holds" : "MISSED");
    }
    std::printf("\n%s", qPrintable(details(wall, latency, startup)));
    return 0;
}
