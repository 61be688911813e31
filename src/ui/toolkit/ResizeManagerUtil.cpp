/*
 * Turns mouse events of a header and of the window itself into moves and resizes. `press` records
 * where the pointer and the window were, `follow` works out each new geometry from that record,
 * and a release or a hide drops it. Resizing is on only while a minimum size is set, and an edge
 * under the pointer then wins over the header.
 */
#include "ui/toolkit/ResizeManagerUtil.h"

#include "ui/toolkit/Popup.h"

#include <QMouseEvent>
#include <QWidget>

namespace parlobox {

namespace {

Qt::CursorShape cursorFor(Qt::Edges edges) {
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    // Left with top, or neither of them (right with bottom), is the falling diagonal; the two
    // mixed corners are the rising one.
    if (horizontal && vertical)
        return edges.testFlag(Qt::LeftEdge) == edges.testFlag(Qt::TopEdge) ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    if (horizontal)
        return Qt::SizeHorCursor;
    return vertical ? Qt::SizeVerCursor : Qt::ArrowCursor;
}

} // namespace

ResizeManagerUtil::ResizeManagerUtil(QWidget& win) : QObject(&win), m_win(win) {}

void ResizeManagerUtil::disableResize(QWidget* head) {
    m_minimum.reset();
    m_win.removeEventFilter(this);
    setHead(head);
}

void ResizeManagerUtil::enableResize(QWidget* head, QSize minimum, int mouseMargin) {
    m_minimum = minimum;
    m_mouseMargin = mouseMargin;
    // Without tracking, moves arrive only while a button is down, and the cursor could not change
    // over an edge beforehand.
    m_win.setMouseTracking(true);
    m_win.installEventFilter(this);
    setHead(head);
}

void ResizeManagerUtil::setHead(QWidget* head) {
    if (m_head)
        m_head->removeEventFilter(this);
    m_head = head;
    if (m_head)
        m_head->installEventFilter(this);
}

Qt::Edges ResizeManagerUtil::edgesAt(QPoint globalPoint) const {
    if (!m_minimum)
        return {};
    const QPoint point = m_win.mapFromGlobal(globalPoint);
    Qt::Edges edges;
    // Right and bottom are tested first, so they win in a window too narrow for both margins. With
    // a width of 200 and a margin of 10, x from 190 counts as right and x up to 10 as left.
    if (point.x() >= m_win.width() - m_mouseMargin)
        edges |= Qt::RightEdge;
    else if (point.x() <= m_mouseMargin)
        edges |= Qt::LeftEdge;
    if (point.y() >= m_win.height() - m_mouseMargin)
        edges |= Qt::BottomEdge;
    else if (point.y() <= m_mouseMargin)
        edges |= Qt::TopEdge;
    return edges;
}

bool ResizeManagerUtil::press(const QObject* watched, const QMouseEvent& event) {
    // Global positions, so that it makes no difference which part of the header was hit.
    const QPoint pointer = event.globalPosition().toPoint();
    const Qt::Edges edges = edgesAt(pointer);
    if (event.button() != Qt::LeftButton || (!edges && watched != m_head))
        return false;
    m_grab = Grab{edges, pointer, m_win.geometry()};
    m_win.setCursor(edges ? cursorFor(edges) : Qt::SizeAllCursor);
    return true;
}

QRect ResizeManagerUtil::stretched(QPoint travel) const {
    QRect box = m_grab->geometry;
    // How far the box may shrink. At 200 wide with a minimum of 50 the slack is 150: pulling the
    // right edge by -180 is cut to -150, so the width stops at 50. The left edge is cut at 150
    // likewise, and the opposite edge stays put.
    const QSize slack = box.size() - *m_minimum;
    if (m_grab->edges & Qt::RightEdge)
        box.setRight(box.right() + std::max(travel.x(), -slack.width()));
    if (m_grab->edges & Qt::BottomEdge)
        box.setBottom(box.bottom() + std::max(travel.y(), -slack.height()));
    if (m_grab->edges & Qt::LeftEdge)
        box.setLeft(box.left() + std::min(travel.x(), slack.width()));
    if (m_grab->edges & Qt::TopEdge)
        box.setTop(box.top() + std::min(travel.y(), slack.height()));
    return box;
}

void ResizeManagerUtil::follow(QPoint globalPoint) {
    const QPoint travel = globalPoint - m_grab->pointer;
    if (!m_grab->edges)
        return m_win.move(keptInside(m_grab->geometry.topLeft() + travel, m_win.size(), m_win.parentWidget()->size()));
    m_win.setGeometry(stretched(travel));
    // Sent after the geometry is set, as `ResizeWindow` reads the new size in answer.
    emit resized();
}

bool ResizeManagerUtil::eventFilter(QObject* watched, QEvent* event) {
    const auto pointer = [event] { return static_cast<QMouseEvent*>(event)->globalPosition().toPoint(); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return press(watched, *static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        if (m_grab)
            follow(pointer());
        else if (m_minimum)
            m_win.setCursor(cursorFor(edgesAt(pointer())));
        return m_grab.has_value();
    case QEvent::MouseButtonRelease:
        if (m_grab)
            follow(pointer());
        [[fallthrough]];
    // A window hidden in mid-grab may get no release, so hiding ends the grab as well.
    case QEvent::Hide:
        m_grab.reset();
        m_win.unsetCursor();
        return false;
    default:
        return false;
    }
}

} // namespace parlobox
