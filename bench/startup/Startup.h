#pragma once

#include "bench/support/Samples.h"

namespace parlobox::bench {

class Lesson;

/// From launch to the painted login screen, beside launch to the first paint of an empty Qt window.
struct Startup {
    Samples ratio;
    Samples clientMs;
    Samples windowMs;
};

/// The two are launched by turns, each time into a fresh home.
Startup measureStartup(Lesson& lesson, const Pace& pace);

} // namespace parlobox::bench
