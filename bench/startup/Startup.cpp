/*
 * Times the client and a bare window from launch to their first painted note and divides one by
 * the other. Each helper starts its program with a stats file of its own and polls that file, and
 * its program object goes out of scope before the next launch.
 */
#include "bench/startup/Startup.h"

#include "bench/support/Lesson.h"

namespace parlobox::bench {

namespace {

constexpr auto PAINT_TIMEOUT = 30s;

double msUntil(const char* event, const Program& program, StatsLog& stats) {
    // The second look at the notes decides: the wait also ends when the program does, and a
    // program that painted first still counts.
    if (!waitFor([&] { return stats.first(event) || !program.isRunning(); }, PAINT_TIMEOUT) || !stats.first(event))
        throw BenchError(std::string("no ") + event + " from " + stats.path().toStdString());
    // Both times are in nanoseconds, so 850,000,000 between them gives 850.0 ms.
    return double(stats.first(event)->time - program.launchedAt()) / 1e6;
}

double clientStartup(Lesson& lesson) {
    RunningClient client = lesson.launch("viewer", seed::WALL_ROOM, {0, 0});
    return msUntil("login-painted", *client.program, *client.stats);
}

double windowStartup(Lesson& lesson, int run) {
    const QString statsFile = lesson.path(QString("window-%1.txt").arg(run));
    QProcessEnvironment environment = lesson.environment();
    environment.insert("PARLOBOX_STATS", statsFile);
    const Program window(
        builtProgram("parlobox-bench-window"),
        {"-qwindowgeometry", QString("%1x%2+0+0").arg(Lesson::WINDOW.width()).arg(Lesson::WINDOW.height())},
        environment, lesson.path("window.log"));
    StatsLog stats(statsFile);
    return msUntil("window-painted", window, stats);
}

} // namespace

Startup measureStartup(Lesson& lesson, const Pace& pace) {
    // The first launch of each fills the file caches; it is not counted.
    clientStartup(lesson);
    windowStartup(lesson, 0);
    Startup startup;
    for (int run = 1; run <= pace.repeats; ++run) {
        const double window = windowStartup(lesson, run);
        const double client = clientStartup(lesson);
        startup.windowMs.add(window);
        startup.clientMs.add(client);
        // Dividing within a run pairs neighbouring launches: 600 ms over 200 ms adds 3.0.
        startup.ratio.add(client / window);
    }
    return startup;
}

} // namespace parlobox::bench
