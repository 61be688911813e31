#pragma once

#include "bench/support/Samples.h"

namespace parlobox::bench {

class Lesson;

struct KeyingFlood {
    /// The slowest twentieth of the server's HTTP answers under the flood over that without it.
    Samples httpRatio;
    /// From a new client's first hello to its session with the rendezvous, under the flood.
    Samples connectSeconds;
    Samples calmMs;
    Samples floodedMs;
    int keyings = 0;
};

/// One host sends the rendezvous initiator keyings at 2,000 a second, all with one cookie, as each would open a
/// session of its own.
KeyingFlood measureKeyingFlood(Lesson& lesson, const Pace& pace);

} // namespace parlobox::bench
