/*
 * Links zoom and scrolling to the mirroring of operations between clients. For each axis the
 * constructor sets up an observer that reports local scrolling and a handler that applies a
 * peer's. Positions travel in the sender's zoomed pixels and are converted by the scale at either
 * end. Zoom is one value in the room's model, written by local calls, mirrored operations and
 * scale events alike.
 */
#include "client/whiteboard/SharedView.h"

#include "client/core/Core.h"
#include "client/whiteboard/Tabs.h"

#include <limits>

namespace parlobox {

// Describes one scroll direction, so that the same code can serve both.
struct SharedView::Axis {
    const char* operateCode;
    const char* position;
    const char* end; ///< A position equal to this field stands for the receiver's own end.
    bool isVertical;

    // Returns a reference, so it can set a coordinate as well as read it.
    double& of(QPointF& point) const { return isVertical ? point.ry() : point.rx(); }
    int of(QSize size) const { return isVertical ? size.height() : size.width(); }
};

SharedView::SharedView(Core& core, Tabs& tabs) : m_core(core), m_tabs(tabs) {
    // The handlers copy the axis because the loop's variable is gone by the time they run.
    for (const Axis axis : {Axis{"wbHorizontalScrollPosition", "wbHX", "wbMaxX", false},
                            Axis{"wbVerticalScrollPosition", "wbVY", "wbMaxY", true}}) {
        mirrorScrolling(axis);
        core.mirroring.onOperation(axis.operateCode,
                                   [this, axis](const Value& operation) { applyScrolling(axis, operation); });
    }
    core.mirroring.onOperation("changeScale", [&core](const Value& operation) {
        // An operation without the field leaves the zoom as it is.
        if (!operation["wbScale"].isAbsent())
            core.model.room().wbScale = operation["wbScale"].toNumber();
    });
    core.bus.handle(ScaleEvent::SCALE_EVENT, this, &SharedView::onScale);
}

void SharedView::changeScale(double wbScale) {
    m_core.model.room().wbScale = wbScale;
    m_core.mirroring.dispatcherSynchOperateEvent("changeScale", Object{{"wbScale", numberToText(wbScale)}});
}

void SharedView::sendScale(double wbScale) {
    m_core.model.room().wbScale = wbScale;
    m_core.bus.dispatch(ScaleEvent::SCALE_EVENT, ScaleEvent{ScaleEvent::WB_SCALE, wbScale});
}

void SharedView::onScale(const ScaleEvent& event) {
    // The event covers other kinds of scale as well, which do not concern the boards.
    if (event.scaleType == ScaleEvent::WB_SCALE)
        m_core.model.room().wbScale = event.scale;
}

void SharedView::mirrorScrolling(const Axis& axis) {
    using Place = std::pair<const Board*, int>;
    // The board is part of the observed value, so that a jump caused by switching boards can be
    // told from scrolling. A position of 100 at a scale of 1.5 is sent as 150.
    const auto place = [this, axis] {
        const Board* board = m_tabs.shown();
        // Peers speak in pixels of their own view.
        QPointF position = board ? board->whiteBoardUtil.scrollPosition() * board->whiteBoardUtil.scale() : QPointF();
        return Place(board, toInt(axis.of(position)));
    };
    // Starts without a board, so the first value reported is just remembered and not sent.
    observe(this, place, [this, axis, before = Place()](const Place& now) mutable {
        const auto [board, position] = now;
        // Showing another board is no scrolling.
        if (std::exchange(before, now).first != board || !board)
            return;
        m_core.mirroring.dispatcherSynchOperateEvent(
            axis.operateCode,
            Object{{axis.position, position}, {axis.end, axis.of(board->whiteBoardUtil.boardSize())}});
    });
}

void SharedView::applyScrolling(const Axis& axis, const Value& operation) {
    Board* board = m_tabs.current();
    if (!board || operation[axis.position].isAbsent())
        return;
    const double wanted = operation[axis.position].toNumber();
    // Starting from the present position keeps the other axis where it is.
    QPointF position = board->whiteBoardUtil.scrollPosition();
    // A received 150 at a scale of 2 becomes 75. If it equals the sender's end, infinity is passed
    // instead, because the end may lie elsewhere in this view.
    axis.of(position) = wanted == operation[axis.end].toNumber() ? std::numeric_limits<double>::infinity()
                                                                 : wanted / board->whiteBoardUtil.scale();
    board->whiteBoardUtil.scrollTo(position);
}

} // namespace parlobox
