#pragma once

#include <array>

namespace parlobox {

struct VideoMode {
    int width;
    int height;
    /// The share of the configured bandwidth that this size may use while the camera is capped.
    double bandwidthFactor;
};

/// The ladder of capture sizes. A width that is not on it counts as 320.
inline constexpr std::array<VideoMode, 8> VIDEO_MODES{{{160, 120, 0.5},
                                                       {176, 144, 0.75},
                                                       {320, 240, 1},
                                                       {352, 288, 1.25},
                                                       {640, 480, 2},
                                                       {800, 600, 2.25},
                                                       {1280, 720, 3},
                                                       {1920, 1080, 3}}};

/// Null for a width that is not on the ladder.
const VideoMode* findVideoMode(int width);

int getDefaultVideoModeWidth(int width);
int getDefaultVideoModeHeight(int width);
int getUpVideoModeWidth(int width);
int getDownVideoModeWidth(int width);

} // namespace parlobox
