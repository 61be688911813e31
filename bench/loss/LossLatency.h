#pragma once

#include "bench/support/Samples.h"

namespace parlobox::bench {

class Lesson;

/// A speaker's camera and tone, played peer to peer by a listener whose link loses a share of the datagrams each way.
struct LossLatency {
    Samples medianMs; ///< Capture to paint.
    Samples p95Ms;
    /// Of the painted frames, the share whose sound was heard at most 45 ms before the picture and at most 125 ms
    /// after it.
    Samples inStep;
    /// Of the sound played since it began, the share heard without a gap.
    Samples soundUnbroken;
    /// How late the sound was heard after its picture: median, in ms.
    Samples soundBehindMs;
    double loss = 0;
    int frames = 0;
};

/// Needs a lesson whose server was given peerToPeerServer().
LossLatency measureLossLatency(Lesson& lesson, const Pace& pace);

} // namespace parlobox::bench
