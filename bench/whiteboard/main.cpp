// Measures how the cost of a pen move and the memory of a page grow over a long lesson.

#include "bench/whiteboard/StrokeGrowth.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // The platform is picked while QApplication is being built, so the variable must be set before
    // it. A value already in the environment is kept, so a run can still use a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    // Text that is no number turns into 0 here, and the next line swaps zero or a negative count
    // for 100'000.
    const int moves = argc > 1 ? QByteArray(argv[1]).toInt() : 100'000;
    const parlobox::bench::StrokeGrowth growth = parlobox::bench::measureStrokeGrowth(moves > 0 ? moves : 100'000);
    std::printf("stroke_growth moves=%d first_1000_ms=%.2f last_1000_ms=%.2f ratio=%.2f\n", growth.moves,
                growth.firstMs, growth.lastMs, growth.ratio());
    std::printf("stroke_marks %zu\n", growth.marks);
    std::printf("stroke_memory heap_before=%lld heap_drawn=%lld heap_after_turn=%lld\n",
                static_cast<long long>(growth.heapBefore), static_cast<long long>(growth.heapDrawn),
                static_cast<long long>(growth.heapAfterTurn));
    std::printf("%s\n", growth.holds() ? "holds" : "FAILS");
    return growth.holds() ? 0 : 1;
}
