#pragma once

#include "bench/support/Samples.h"

namespace parlobox::bench {

class Lesson;

/// What one more user costs a manager's client, with the member list and the wall's user picker on screen.
struct CrowdGrowth {
    Samples ratio;
    /// The client's CPU time for one join and its repaint, in milliseconds, by burst.
    Samples smallMs;
    Samples largeMs;
    int smallCrowd = 0;
    int largeCrowd = 0;
    int burst = 0; ///< Joins in each burst.
};

/// The client runs on the lesson's display; the crowd arrives as the server's join notices, and each burst of joins
/// is measured from /proc once the client has come to rest.
CrowdGrowth measureCrowdGrowth(Lesson& lesson, const Pace& pace);

} // namespace parlobox::bench
