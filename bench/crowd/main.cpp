// Measures how the cost of a join grows with the crowd in the room.

#include "bench/crowd/CrowdGrowth.h"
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
    // Otherwise the two crowds and the number of joins may be given.
    const auto number = [&](int index, int fallback) {
        return argc > 3 ? std::max(1, QByteArray(argv[index]).toInt()) : fallback;
    };
    const parlobox::bench::CrowdGrowth growth =
        quick ? parlobox::bench::measureCrowdGrowth(20, 200, 20)
              : parlobox::bench::measureCrowdGrowth(number(1, 200), number(2, 2000), number(3, 200));
    std::printf("crowd_growth small=%d large=%d joins=%d small_ms=%.3f large_ms=%.3f ratio=%.2f\n", growth.smallCrowd,
                growth.largeCrowd, growth.joins, growth.smallMs, growth.largeMs, growth.ratio());
    std::printf("%s\n", growth.holds() ? "holds" : "FAILS");
    return growth.holds() ? 0 : 1;
}
