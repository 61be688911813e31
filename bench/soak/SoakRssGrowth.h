#pragma once

#include <QtGlobal>

#include <vector>

namespace parlobox::bench {

/// What a long lesson of changes leaves behind in a manager's client, with its window on screen.
struct SoakRssGrowth {
    int earlyCycles = 0;
    int cycles = 0;
    /// Resident memory of the process after the early cycles, and after all of them.
    qint64 rssEarly = 0;
    qint64 rssLate = 0;
    /// The allocator's share of it, which tells a leak from pages that it keeps.
    qint64 heapEarly = 0;
    qint64 heapLate = 0;
    /// Widgets of the window, to point at what is left over.
    int widgetsEarly = 0;
    int widgetsLate = 0;
    /// Threads of the process: media threads that outlive their streams would show here.
    int threadsEarly = 0;
    int threadsLate = 0;
    bool completed = false; ///< Every change took effect.
    /// Resident memory after each further run of early cycles.
    std::vector<qint64> rssTrend;

    double ratio() const { return rssEarly > 0 ? double(rssLate) / double(rssEarly) : 0; }
    /// Memory after all cycles is at most a tenth above that after the early ones.
    bool holds() const { return completed && rssEarly > 0 && ratio() <= 1.1; }
};

/// Needs a QApplication. Runs the development server and one client in this process. A cycle turns a page of the
/// board's document, goes through the room modes and the layouts of both walls, then leaves the room and enters it
/// again.
SoakRssGrowth measureSoakRssGrowth(int earlyCycles = 50, int cycles = 500);

} // namespace parlobox::bench
