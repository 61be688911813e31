#pragma once

#include <QRect>
#include <QString>

#include <span>
#include <vector>

namespace parlobox {

/// One layout of a wall: numbered cells on a raster of equal units. Cell 1 is the large one, at the top left; the
/// others follow row by row.
struct Grid {
    const char* name;
    int columns;
    int rows;
    QSize large{1, 1};   ///< In units.
    int spareHeight = 0; ///< Pixels that are left unused before the height is divided.

    int NUM() const { return columns * rows - large.width() * large.height() + 1; }
    /// The value of the room's layout field that chooses this grid.
    QString key() const { return QString::number(NUM()); }
    /// Where each cell stands on the raster, by slot.
    std::vector<QRect> places() const;
};

std::span<const Grid> discussGrids();
std::span<const Grid> venueGrids();

/// Keys compare as text; one that names no grid gives the grid of one cell.
const Grid& gridFor(std::span<const Grid> family, const QString& key);

/// Discuss units stand edge to edge and take whatever shape the area gives them.
QSize discussUnit(const Grid& grid, QSizeF area);
/// Venue units have a pixel between and around them, and keep 4:3 unless they are to `fill` their share.
QSize venueUnit(const Grid& grid, QSizeF area, bool fill);

/// The cells in pixels, by slot, centred in `area`.
std::vector<QRect> cellRects(const Grid& grid, QSize area, QSize unit, int gap);

} // namespace parlobox
