/*
 * Looks up capture sizes and steps along their ladder, with all the steps going through climb().
 */
#include "client/streams/VideoModes.h"

#include <algorithm>

namespace parlobox {

namespace {

/// The rung so many steps from `width`, or the last one in that direction.
const VideoMode& climb(int width, int steps) {
    // An unknown width gives 320 whatever the steps, so 500 does not climb to 352.
    const VideoMode* from = findVideoMode(width);
    if (!from)
        return *findVideoMode(320);
    // The clamp makes the ends stay put: one step up from 1920 is 1920, and one down from 160 is
    // 160.
    return VIDEO_MODES[std::clamp(int(from - VIDEO_MODES.data()) + steps, 0, int(VIDEO_MODES.size()) - 1)];
}

} // namespace

const VideoMode* findVideoMode(int width) {
    const auto found = std::ranges::find(VIDEO_MODES, width, &VideoMode::width);
    return found == VIDEO_MODES.end() ? nullptr : &*found;
}

int getDefaultVideoModeWidth(int width) {
    return climb(width, 0).width;
}

int getDefaultVideoModeHeight(int width) {
    return climb(width, 0).height;
}

int getUpVideoModeWidth(int width) {
    return climb(width, 1).width;
}

int getDownVideoModeWidth(int width) {
    return climb(width, -1).width;
}

} // namespace parlobox
