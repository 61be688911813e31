/*
 * Computes the screen's scale and the space around the videos from the room's size.
 */
#include "client/core/Metrics.h"

#include <algorithm>

namespace parlobox {

namespace {

constexpr int DEFAULT_ROOM_PADDING_LEFT = 20;
constexpr int DEFAULT_ROOM_PADDING_TOP = 18;
constexpr int DEFAULT_ROOM_PADDING_BOTTOM = 22;
constexpr int DEFAULT_ROOM_BORDER_WEIGHT = 8;
constexpr int DEFAULT_ROOM_DIVIDER_WIDTH = 51;

} // namespace

void Metrics::onresizeHandler(int width, int height) {
    if (width == 0 || height == 0)
        return;
    roomWidth = width;
    roomHeight = height;
}

double Metrics::getRate(double width, double height) {
    if (width == 0 || height == 0)
        return 1;
    // The smaller ratio wins, so the design fits in both directions; a square counts as upright.
    // 1280 × 720 gives min(0.711, 0.667), rounded to 0.667.
    const double rate = width > height ? std::min(width / 1800, height / 1080) : std::min(width / 1080, height / 1700);
    return std::round(rate * 1000) / 1000;
}

double Metrics::reduceVideosWidth() const {
    // These parts are not scaled: 20 + 2 · 8 + 51 = 87 at any size.
    return DEFAULT_ROOM_PADDING_LEFT + 2 * DEFAULT_ROOM_BORDER_WEIGHT + DEFAULT_ROOM_DIVIDER_WIDTH;
}

double Metrics::reduceVideosHeight() const {
    // Only the top bar scales. At rate 0.667 it is 100 high, and the fixed 56 make 156.
    return topHeight() + DEFAULT_ROOM_PADDING_TOP + 2 * DEFAULT_ROOM_BORDER_WEIGHT + DEFAULT_ROOM_PADDING_BOTTOM;
}

} // namespace parlobox
