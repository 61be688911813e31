#pragma once

#include "bench/support/Samples.h"

namespace parlobox::bench {

class Lesson;

/// The client showing a Venue wall of 45 live streams, beside ffmpeg making a mosaic and a mix of the same streams.
struct WallCost {
    Samples cpuRatio;      ///< The client's CPU over ffmpeg's, in the same window.
    Samples cpuRatioLean;  ///< Over that of an ffmpeg with one decoding thread per stream, in the same window.
    Samples rssRatio;      ///< Their peaks of resident memory.
    Samples framesPainted; ///< Of the frames that the client received in the window, the share it painted.
    Samples costGrowth;    ///< The client's CPU per cell at 45 cells over that at 9.
    /// What the client paints in its cells against a full decode of the same pictures scaled to the cells' size, in dB.
    Samples picturePsnr;

    Samples referencePace; ///< ffmpeg's mosaic frames over the frames of each stream, per second, in the window.
    Samples clientCores;   ///< At 45 cells.
    Samples referenceCores;
    Samples leanReferenceCores;
    Samples clientCores9;
    Samples clientMiB;
    Samples referenceMiB;
};

/// Needs a QCoreApplication.
WallCost measureWallCost(Lesson& lesson, const Pace& pace);

/// From capture on one client to paint on another, in frame periods of the wall's streams.
struct Latency {
    Samples p95Frames;
    Samples medianFrames;
    int frames = 0;
};

Latency measureLatency(Lesson& lesson, const Pace& pace);

} // namespace parlobox::bench
