/*
 * Reads the frame number that a test pattern shows as a ring of lights. readFrameNumber() tries
 * three ways in which the picture may have been fitted into the tile, and takes the first for
 * which readRing() gets a number. framesBetween() compares two such numbers across the wrap.
 */
#include "tests/support/media/FrameNumber.h"

#include "platform/media/Pattern.h"

#include <QImage>

namespace parlobox {

namespace {

// Greys from 101 to 164 count as neither and make the reading fail.
constexpr int DIMMEST_ON = 165;
constexpr int BRIGHTEST_OFF = 100;

/// `unit` is the picture's height in pixels, along each axis.
std::optional<int> readRing(const QImage& tile, QSizeF unit) {
    quint32 lights = 0;
    for (int light = 0; light < pattern::LIGHTS; ++light) {
        const QPointF offset = pattern::lightPosition(light);
        const QPoint pixel(static_cast<int>(tile.width() / 2.0 + offset.x() * unit.width()),
                           static_cast<int>(tile.height() / 2.0 + offset.y() * unit.height()));
        if (!tile.valid(pixel))
            return std::nullopt;
        const int grey = qGray(tile.pixel(pixel));
        if (grey >= DIMMEST_ON)
            lights |= 1U << light;
        else if (grey > BRIGHTEST_OFF)
            return std::nullopt;
    }
    return pattern::frameNumberOf(lights);
}

} // namespace

std::optional<int> readFrameNumber(const QImage& tile) {
    // Three quarters of the width is the height of a 4:3 picture that fills it. A 320x180 tile
    // gives units of 180x180, 240x240 and 240x180: fitted by height, by width, and stretched.
    const double byWidth = tile.width() * 0.75;
    const double byHeight = tile.height();
    for (const QSizeF unit : {QSizeF(byHeight, byHeight), QSizeF(byWidth, byWidth), QSizeF(byWidth, byHeight)}) {
        if (const auto number = readRing(tile, unit))
            return number;
    }
    return std::nullopt;
}

int framesBetween(int earlier, int later) {
    constexpr int ALL = pattern::FRAME_NUMBERS;
    // Takes the shorter way round the circle. If ALL were 100, 98 to 3 would give 55 % 100 - 50 =
    // 5, and 3 to 98 would give 245 % 100 - 50 = -5.
    return (later - earlier + ALL + ALL / 2) % ALL - ALL / 2;
}

} // namespace parlobox
