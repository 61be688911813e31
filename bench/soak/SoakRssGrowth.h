#pragma once

#include "bench/support/Samples.h"

#include <QtGlobal>

#include <vector>

namespace parlobox::bench {

class Lesson;

/// What a long lesson of changes leaves behind in the host's client, with its window on screen.
struct SoakRssGrowth {
    Samples ratio;
    int earlyCycles = 0;
    int cycles = 0;
    /// Resident memory of the client after the early cycles, and after all of them.
    qint64 earlyKiB = 0;
    qint64 lateKiB = 0;
    /// Resident memory after each further run of early cycles.
    std::vector<qint64> trendKiB;
};

/// The host's client runs on the lesson's display. A cycle turns a page of the board's document, goes through the
/// room modes and the layouts of both walls with a publishing member on them, all sent by the server as a host's
/// client would send them, then leaves the room and enters it again as the user does.
SoakRssGrowth measureSoakRssGrowth(Lesson& lesson, const Pace& pace);

} // namespace parlobox::bench
