#pragma once

#include "bench/support/Samples.h"

namespace parlobox::bench {

class Lesson;

/// What a long lesson of freehand drawing on one page costs a client that watches it.
struct StrokeGrowth {
    Samples ratio;
    int moves = 0;
    /// The client's CPU time for the first thousand moves and for the last, in milliseconds.
    double firstMs = 0;
    double lastMs = 0;
    /// The thousand after the first, which pays nothing for the start of the drawing.
    double secondMs = 0;
    /// Marks on the page at the end, as the client counted them.
    int marks = 0;
};

/// An attendee's client runs on the lesson's display, showing the board, while the host draws on it from this process
/// over the server, stroke after stroke of a few hundred moves.
StrokeGrowth measureStrokeGrowth(Lesson& lesson, const Pace& pace);

} // namespace parlobox::bench
