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

struct KeyingFrames {
    /// The frames of a member's camera that another member paints while the first one's port is flooded, over those
    /// without the flood.
    Samples ratio;
    Samples calmFps;
    Samples floodedFps;
    int keyings = 0;
};

/// One host sends the rendezvous initiator keyings at 2,000 a second, all with one cookie, as each would open a
/// session of its own.
KeyingFlood measureKeyingFlood(Lesson& lesson, const Pace& pace);
/// The same flood against the port of a member's client that publishes its camera peer-to-peer. The lesson's server
/// must be started with peerToPeerServer().
KeyingFrames measureKeyingFrames(Lesson& lesson, const Pace& pace);

} // namespace parlobox::bench
