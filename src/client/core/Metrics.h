#pragma once

#include "platform/system/Observable.h"

namespace parlobox {

inline constexpr int DEFAULT_ROOM_NOTE_HEIGHT = 31;

/// The size of the application's area, and the sizes that follow from it.
struct Metrics {
    Observable<double> roomWidth;
    Observable<double> roomHeight;

    // As measured at start-up.
    double initWidth = 0;
    double initHeight = 0;
    double statusBarHeight = 0;
    double naviHeight = 0;
    double addWidth = 0;
    double dpi = 0;

    /// Ignores a size without area.
    void onresizeHandler(int width, int height);

    /// Screens are designed for 1800 × 1080, or 1080 × 1700 upright.
    static double getRate(double width, double height);
    double rate() const { return getRate(roomWidth(), roomHeight()); }
    /// A design size scaled to the screen.
    double getValue(double size) const { return std::trunc(size * rate()); }

    double messageWidth() const { return roomWidth() / 2; }
    double rightWidth() const { return 560 * rate(); }
    double currentFontSize() const { return 34 * rate(); }
    double faceLengthenX() const { return 22 * rate(); }
    double topHeight() const { return getValue(150); }
    double roomMainHeight() const { return roomHeight() - topHeight(); }
    double reduceVideosWidth() const;
    double reduceVideosHeight() const;
};

} // namespace parlobox
