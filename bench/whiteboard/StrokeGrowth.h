#pragma once

#include <QtGlobal>

#include <cstddef>

namespace parlobox::bench {

/// What a long lesson of freehand drawing on one page costs, through the board and its view.
struct StrokeGrowth {
    int moves = 0;
    std::size_t marks = 0; ///< What the page held before the turn.
    double firstMs = 0;    ///< The first thousand moves.
    double lastMs = 0;     ///< The last thousand.
    qint64 heapBefore = 0;
    qint64 heapDrawn = 0;
    qint64 heapAfterTurn = 0; ///< Once the page has been turned.

    double ratio() const { return firstMs > 0 ? lastMs / firstMs : 0; }
    /// The last thousand cost at most twice the first, and the turn gave back what the drawing took.
    bool holds() const;
};

/// Needs a QApplication. Draws strokes of a few hundred moves each on an offscreen board, painting as it goes.
StrokeGrowth measureStrokeGrowth(int moves = 100'000);

} // namespace parlobox::bench
