/*
 * Holds the two families of wall layouts and turns a chosen one into pixel rectangles. gridFor()
 * picks the layout, discussUnit() or venueUnit() sizes one raster unit for the area, and
 * cellRects() scales the places by that unit and centres them.
 */
#include "client/wall/Grid.h"

#include "platform/amf/Numbers.h"

#include <algorithm>

namespace parlobox {

namespace {

constexpr Grid DISCUSS_GRIDS[] = {
    {"UIVideoLayout1", 1, 1}, {"UIVideoLayout4", 2, 2},  {"UIVideoLayout6", 3, 3, {2, 2}, 1},
    {"UIVideoLayout9", 3, 3}, {"UIVideoLayout16", 4, 4},
};

// A key is the number of cells: 10 by 5 units with a large cell of 3 by 2 gives 50 - 6 + 1 = 45.
// The one-cell grid must stay first, as gridFor() falls back on it.
constexpr Grid VENUE_GRIDS[] = {
    {"UIVideosLayout1", 1, 1},          {"UIVideosLayout2", 2, 1},         {"UIVideosLayout4", 2, 2},
    {"UIVideosLayout6", 3, 3, {2, 2}},  {"UIVideosLayout8", 4, 4, {3, 3}}, {"UIVideosLayout9", 3, 3},
    {"UIVideosLayout12", 5, 3, {2, 2}}, {"UIVideosLayout15", 5, 3},        {"UIVideosLayout16", 4, 4},
    {"UIVideosLayout20", 5, 5, {3, 2}}, {"UIVideosLayout25", 5, 5},        {"UIVideosLayout45", 10, 5, {3, 2}},
};

// An area smaller than its gaps gives a negative share, which becomes 0 here.
QSize wholePixels(double width, double height) {
    return {std::max(0, toInt(width)), std::max(0, toInt(height))};
}

} // namespace

std::vector<QRect> Grid::places() const {
    // On a 3 by 3 raster with a 2 by 2 large cell, the others are (2,0), (2,1), (0,2), (1,2) and
    // (2,2).
    std::vector<QRect> result{QRect({}, large)};
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            if (!result.front().contains(column, row))
                result.emplace_back(column, row, 1, 1);
    return result;
}

std::span<const Grid> discussGrids() {
    return DISCUSS_GRIDS;
}

std::span<const Grid> venueGrids() {
    return VENUE_GRIDS;
}

const Grid& gridFor(std::span<const Grid> family, const QString& key) {
    const auto found = std::ranges::find(family, key, &Grid::key);
    return found == family.end() ? family.front() : *found;
}

QSize discussUnit(const Grid& grid, QSizeF area) {
    return wholePixels(area.width() / grid.columns, (area.height() - grid.spareHeight) / grid.rows);
}

QSize venueUnit(const Grid& grid, QSizeF area, bool fill) {
    const double width = (area.width() - (grid.columns + 1)) / grid.columns;
    const double height = (area.height() - (grid.rows + 1)) / grid.rows;
    if (fill)
        return wholePixels(width, height);
    // The tighter side decides: a share of 200 by 120 becomes 160 by 120, and so does one of 160
    // by 150.
    return width > height * 4 / 3 ? wholePixels(height * 4 / 3, height) : wholePixels(width, width * 3 / 4);
}

std::vector<QRect> cellRects(const Grid& grid, QSize area, QSize unit, int gap) {
    const QSize step = unit + QSize(gap, gap);
    const auto sizeOf = [&](QSize units) {
        // A cell of several units also covers the gaps inside it: two units of 100 with a gap of 1
        // measure 201.
        return QSize(units.width() * step.width() - gap, units.height() * step.height() - gap);
    };
    const QSize spare = area - sizeOf({grid.columns, grid.rows});
    const QPoint origin(spare.width() / 2, spare.height() / 2);

    std::vector<QRect> rects = grid.places();
    for (QRect& rect : rects)
        rect = {origin + QPoint(rect.x() * step.width(), rect.y() * step.height()), sizeOf(rect.size())};
    return rects;
}

} // namespace parlobox
