/*
 * Lets a left-button drag scroll an area, and offers a scroll area that takes its preferred size
 * from its content. An event filter on the viewport and its descendants notes the press, moves the
 * scroll bars from the values they had then, and swallows the release once something has scrolled,
 * so that the drag does not end as a click. The filter is a child of the area and is found again
 * by its object name when it is switched off.
 */
#include "ui/toolkit/ScrollerUtil.h"

#include "ui/toolkit/Layouts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>

#include <optional>

namespace parlobox {

namespace {

/// QScroller would hold every press back for a while, and it takes drags away from fields and sliders.
class DragScroll final : public QObject {
public:
    explicit DragScroll(QAbstractScrollArea& area) : QObject(&area), m_area(area) {
        setObjectName(NAME);
        watch(area.viewport());
    }

    static constexpr auto NAME = "dragScroll";

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ChildPolished:
            // Widgets added later are caught here; installing the filter twice on one object does
            // not make it run twice.
            watch(static_cast<QChildEvent*>(event)->child());
            return false;
        case QEvent::MouseButtonPress:
            if (scrollsFrom(watched))
                press(*static_cast<QMouseEvent*>(event));
            return false;
        case QEvent::MouseMove:
            return scrollsFrom(watched) && drag(watched, *static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            m_pressedAt.reset();
            return std::exchange(m_dragging, false);
        default:
            return false;
        }
    }

private:
    void watch(QObject* object) {
        object->installEventFilter(this);
        for (QWidget* child : object->findChildren<QWidget*>())
            child->installEventFilter(this);
    }

    /// Presses that nothing wants reach the viewport; buttons keep theirs, yet may fill the whole area.
    bool scrollsFrom(QObject* object) const {
        const auto* button = qobject_cast<QAbstractButton*>(object);
        return object == m_area.viewport() || (button && m_area.isAncestorOf(button));
    }

    QPoint position() const { return {m_area.horizontalScrollBar()->value(), m_area.verticalScrollBar()->value()}; }

    void press(const QMouseEvent& event) {
        if (event.button() != Qt::LeftButton)
            return;
        m_pressedAt = event.globalPosition().toPoint();
        m_origin = position();
        m_dragging = false;
    }

    bool drag(QObject* watched, const QMouseEvent& event) {
        if (!m_pressedAt || !(event.buttons() & Qt::LeftButton))
            return false;
        const QPoint travel = event.globalPosition().toPoint() - *m_pressedAt;
        // The distance counts only until scrolling begins; after that the pointer may come back to
        // the start.
        if (!m_dragging && travel.manhattanLength() < QApplication::startDragDistance())
            return false;
        // The content follows the pointer: from a bar value of 100, a pull of 30 upwards makes the
        // travel -30 and the value 130. The bar keeps the result within its range.
        m_area.horizontalScrollBar()->setValue(m_origin.x() - travel.x());
        m_area.verticalScrollBar()->setValue(m_origin.y() - travel.y());
        // Where nothing can scroll, an unsteady hand still clicks.
        m_dragging = m_dragging || position() != m_origin;
        // The button will not get its release, so it is let go here or it would stay pressed.
        if (auto* button = qobject_cast<QAbstractButton*>(watched); button && m_dragging)
            button->setDown(false);
        return m_dragging;
    }

    QAbstractScrollArea& m_area;
    std::optional<QPoint> m_pressedAt;
    QPoint m_origin;
    bool m_dragging = false;
};

} // namespace

ScrollerUtil::ScrollerUtil(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    if (content) {
        setWidget(content);
        // `setWidget` turns the background fill on, so this has to come after it.
        content->setAutoFillBackground(false);
    }
    setDragScrolls(true);
}

ScrollerUtil::ScrollerUtil(QLayout* content, QWidget* parent)
    : ScrollerUtil(makePanel(Surface::None, content), parent) {}

void ScrollerUtil::setDragScrolls(bool enabled) {
    // Removing the old filter first keeps repeated calls from adding a second one; deleting null
    // does nothing.
    delete findChild<QObject*>(DragScroll::NAME, Qt::FindDirectChildrenOnly);
    if (enabled)
        enableDragScroll(*this);
}

void ScrollerUtil::scrollToOrigin() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

QSize ScrollerUtil::sizeHint() const {
    // QScrollArea limits its own hint to a size taken from the font, so content with a layout is
    // asked directly.
    return widget() && widget()->layout() ? widget()->sizeHint() : QScrollArea::sizeHint();
}

bool ScrollerUtil::eventFilter(QObject* watched, QEvent* event) {
    // The hint depends on the content, so the layout around this area must be told when the
    // content changes.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

void enableDragScroll(QAbstractScrollArea& area) {
    // A drag subtracts pixels from the bars' values, so the bars must count pixels, not items.
    if (auto* view = qobject_cast<QAbstractItemView*>(&area)) {
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    new DragScroll(area);
}

} // namespace parlobox
