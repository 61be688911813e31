// Measures how the memory of a client grows over a long lesson of changes.

#include "bench/soak/SoakRssGrowth.h"
#include "platform/system/Allocator.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // As the client itself does.
    parlobox::shareAllocatorArenas();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The client must not touch the user's own stores.
    const QTemporaryDir home;
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(name, home.path().toUtf8());
    const QApplication application(argc, argv);
    // The quick run keeps CI short; its figure only shows that the measure works.
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    // Otherwise the early and the whole number of cycles may be given.
    const int early = quick ? 5 : argc > 2 ? QByteArray(argv[1]).toInt() : 50;
    const int cycles = quick ? 20 : argc > 2 ? QByteArray(argv[2]).toInt() : 500;
    const parlobox::bench::SoakRssGrowth growth =
        parlobox::bench::measureSoakRssGrowth(std::max(1, early), std::max(std::max(1, early), cycles));
    std::printf("soak_rss_growth early=%d cycles=%d rss_early=%lld rss_late=%lld ratio=%.3f\n", growth.earlyCycles,
                growth.cycles, static_cast<long long>(growth.rssEarly), static_cast<long long>(growth.rssLate),
                growth.ratio());
    std::printf("soak_heap heap_early=%lld heap_late=%lld\n", static_cast<long long>(growth.heapEarly),
                static_cast<long long>(growth.heapLate));
    std::printf("soak_objects widgets_early=%d widgets_late=%d threads_early=%d threads_late=%d\n", growth.widgetsEarly,
                growth.widgetsLate, growth.threadsEarly, growth.threadsLate);
    std::printf("soak_rss_trend");
    for (const qint64 rss : growth.rssTrend)
        std::printf(" %lld", static_cast<long long>(rss >> 20));
    std::printf(" MiB\n");
    std::printf("%s\n", growth.holds() ? "holds" : "FAILS");
    return growth.holds() ? 0 : 1;
}
