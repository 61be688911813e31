#include "bench/whiteboard/StrokeGrowth.h"

#include "client/core/Core.h"
#include "client/whiteboard/IDraw.h"
#include "client/whiteboard/Whiteboard.h"
#include "platform/system/Clock.h"
#include "ui/whiteboard/UIWhiteBoard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <malloc.h>

#include <cmath>

namespace parlobox::bench {

namespace {

constexpr int BLOCK = 1000;
constexpr int MOVES_PER_STROKE = 250;
/// What the allocator may keep for itself after a turn.
constexpr qint64 HEAP_SLACK = 1 << 20;

qint64 heapInUse() {
    malloc_trim(0);
    const struct mallinfo2 heap = mallinfo2();
    // Large blocks are mapped apart from the heap proper.
    return qint64(heap.uordblks) + qint64(heap.hblkhd);
}

/// A scribble over the page that never repeats itself exactly.
QPointF pointOf(int move) {
    const double t = move * 0.013;
    return {640 + 480 * std::sin(t) * std::cos(t * 0.031), 360 + 300 * std::sin(t * 1.7 + 0.4)};
}

} // namespace

bool StrokeGrowth::holds() const {
    return marks > 0 && ratio() <= 2 && heapAfterTurn <= heapBefore + HEAP_SLACK;
}

StrokeGrowth measureStrokeGrowth(int moves) {
    SystemClock clock;
    Random random(1);
    QTemporaryDir stores;
    Core core(clock, clock, random, stores.path());
    Whiteboard whiteboard(core);
    whiteboard.tabs.loadWbTab({"0"});
    Board& board = *whiteboard.tabs.current();
    core.model.live.wbControlEnabled = true;
    whiteboard.toolbar.selectTool(tool::PEN);

    UIWhiteBoard view(board, core.lang);
    view.resize(1280, 720);
    view.show();
    QApplication::processEvents();

    StrokeGrowth result{.moves = moves, .heapBefore = heapInUse()};
    Strokes& strokes = board.strokes();
    QElapsedTimer block;
    for (int move = 0; move < moves; ++move) {
        if (move % BLOCK == 0)
            block.start();
        if (move % MOVES_PER_STROKE == 0)
            strokes.press(pointOf(move));
        strokes.move(pointOf(move));
        if (move % MOVES_PER_STROKE == MOVES_PER_STROKE - 1)
            strokes.release(pointOf(move));
        // Each move is painted, as it would be on a screen.
        QApplication::processEvents();
        if (move % BLOCK == BLOCK - 1) {
            const double spent = double(block.nsecsElapsed()) / 1e6;
            if (move < BLOCK)
                result.firstMs = spent;
            result.lastMs = spent;
        }
    }
    result.heapDrawn = heapInUse();
    result.marks = board.whiteBoardUtil.drawing.entries().size();

    board.openFile({.id = "bench", .fileName = "bench", .count = 2, .currentCount = 2});
    QApplication::processEvents();
    result.heapAfterTurn = heapInUse();
    return result;
}

} // namespace parlobox::bench
