/*
 * Shows pop-ups as child widgets inside a window, each with a sibling widget beneath it that
 * paints the shadow and any dimming. setVisible() drives everything: it fits and places the
 * pop-up, has the PopupLayer bring it to the front, moves the focus and then emits the signal.
 * fit() runs again when the layout changes, and keeps a pop-up where it was if something else has
 * moved it. Each change of place, size or modality ends in updateBackdrop(), as the backdrop does
 * not follow by itself.
 */
#include "ui/toolkit/Popup.h"

#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/PopupLayer.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>

namespace parlobox {

namespace {

constexpr int SHADOW = 18;
constexpr int SHADOW_DROP = 5;

/// The shadow, and the dimming behind a modal pop-up. A graphics effect would blur anew for every video frame, and
/// so would drawing the shadow's rings: they are drawn once for each size, and only copied when something beneath
/// changes.
class Backdrop final : public QWidget {
public:
    explicit Backdrop(const Popup& popup) : QWidget(popup.parentWidget()), m_popup(popup) {
        setAttribute(Qt::WA_NoMousePropagation);
        hide();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        const QRect box = m_popup.geometry().translated(-pos());
        const int corner = theme::RADIUS_LARGE;
        // The pop-up covers this part, so a repaint wholly within it needs no backdrop. The box is
        // shrunk by the corner radius because the backdrop shows through at the rounded corners.
        if (box.adjusted(corner, corner, -corner, -corner).contains(event->rect()))
            return;
        QPainter painter(this);
        if (m_popup.blocksWindow())
            painter.fillRect(event->rect(), theme::SCRIM);
        painter.drawPixmap(box.topLeft() - QPoint(SHADOW, SHADOW), shadowOf(box.size()));
    }

    // A closed pop-up keeps no picture.
    void hideEvent(QHideEvent*) override { m_shadow = {}; }

private:
    const QPixmap& shadowOf(QSize box) {
        const qreal scale = devicePixelRatioF();
        if (!m_shadow.isNull() && m_shadowBox == box && m_shadow.devicePixelRatio() == scale)
            return m_shadow;
        m_shadowBox = box;
        // Room for the shadow on all sides, and for the drop below: a box of 200 by 100 needs 236
        // by 141, times the screen's scale.
        m_shadow = QPixmap((box + QSize(2 * SHADOW, 2 * SHADOW + SHADOW_DROP)) * scale);
        m_shadow.setDevicePixelRatio(scale);
        m_shadow.fill(Qt::transparent);
        QPainter painter(&m_shadow);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF placed = QRectF(QPointF(SHADOW, SHADOW + SHADOW_DROP), box);
        const int corner = theme::RADIUS_LARGE;
        // Rings one pixel apart, fading outwards by the cube of the strength: alpha is 110 at
        // spread -5, 52 at 0 and 0 at 17. They begin inside the rectangle because it sits 5 pixels
        // lower than the pop-up, and a gap would show under the bottom edge.
        for (int spread = -SHADOW_DROP; spread < SHADOW; ++spread) {
            const qreal strength = qreal(SHADOW - spread) / (SHADOW + SHADOW_DROP);
            const qreal reach = spread + 0.5;
            painter.setPen(QColor(0, 0, 0, int(110 * strength * strength * strength)));
            painter.drawRoundedRect(placed.adjusted(-reach, -reach, reach, reach), corner + reach, corner + reach);
        }
        return m_shadow;
    }

    const Popup& m_popup;
    QPixmap m_shadow;
    QSize m_shadowBox;
};

/// The next control of `popup` in tab order, going round at the end.
QWidget* neighbour(const Popup& popup, const QWidget* from, bool next) {
    const auto step = next ? &QWidget::nextInFocusChain : &QWidget::previousInFocusChain;
    // The focus chain is a ring through the whole window, so the walk ends back at `from`, with
    // null if nothing else fits. The pop-up is excluded by name because isAncestorOf() also holds
    // for the widget itself.
    for (QWidget* widget = (from->*step)(); widget != from; widget = (widget->*step)()) {
        if (popup.isAncestorOf(widget) && widget != &popup && widget->focusPolicy() & Qt::TabFocus &&
            !widget->focusProxy() && widget->isEnabled() && widget->isVisibleTo(&popup))
            return widget;
    }
    return nullptr;
}

} // namespace

QPoint keptInside(QPoint position, QSize size, QSize area) {
    // With a room of 100, a length of 30 at 90 moves back to 70. The length must not exceed the
    // room, or the result can be negative.
    const auto clamp = [](int at, int length, int room) { return at < 0 ? 0 : std::min(at, room - length); };
    return {clamp(position.x(), size.width(), area.width()), clamp(position.y(), size.height(), area.height())};
}

Popup::Popup(PopupLayer& layer, Level level)
    : QFrame(&layer.window()), m_layer(layer), m_level(level), m_backdrop(new Backdrop(*this)) {
    setSurface(*this, Surface::Popup);
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(takesFocus() ? Qt::ClickFocus : Qt::NoFocus);
    // The override returns early for a pop-up that is not open. The base call marks it as hidden,
    // so it does not appear along with its window.
    QFrame::setVisible(false);
}

Popup::~Popup() {
    // The backdrop is a child of the window, not of the pop-up, and holds a reference to the
    // pop-up, so it must not outlive it.
    delete m_backdrop;
}

// Showing an open pop-up again refits it and brings it to the front, but moves no focus and emits
// nothing; setModal() relies on that. Focus is returned before hiding, while it is still inside,
// and taken only after the pop-up is visible and in front.
void Popup::setVisible(bool visible) {
    const bool changed = std::exchange(m_open, visible) != visible;
    if (!visible && !changed)
        return;
    if (!visible)
        returnFocus();
    QFrame::setVisible(visible);
    if (visible) {
        fit();
        m_layer.bringToFront(*this);
    }
    updateBackdrop();
    if (changed && visible) {
        takeFocus();
        emit opened();
    } else if (changed) {
        emit closed();
    }
}

void Popup::setPreferredSize(int width, int height) {
    m_preferredSize = {width, height};
    if (m_open)
        fit();
}

void Popup::setModal(bool modal) {
    m_modal = modal;
    if (m_open)
        show();
}

QSize Popup::wantedSize() const {
    const QSize room = parentWidget()->size().boundedTo(maximumSize());
    const auto side = [](int preferred, int natural, int least, int most) {
        // The room has the last word, even over the least size: natural 300, least 200 and most
        // 250 give 250.
        return std::min(std::max(preferred > 0 ? preferred : natural, least), most);
    };
    const QSize least = minimumSizeHint().expandedTo(minimumSize());
    const int width = side(m_preferredSize.width(), sizeHint().width(), least.width(), room.width());
    // The height can depend on the width, as with wrapped text, so the width is settled first.
    const int natural = hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    return {width, side(m_preferredSize.height(), natural, least.height(), room.height())};
}

void Popup::fit() {
    if (layout())
        layout()->activate();
    // Compared before resizing and moving. A position other than the one last set here means that
    // something else moved the pop-up; m_placedAt then stays as it is, so later fits keep
    // respecting that move.
    const bool moved = pos() != m_placedAt;
    resize(wantedSize());
    move(keptInside(placement(size()), size(), parentWidget()->size()));
    if (!moved)
        m_placedAt = pos();
    updateBackdrop();
}

QPoint Popup::placement(QSize size) const {
    if (pos() != m_placedAt)
        return pos();
    const QSize spare = parentWidget()->size() - size;
    return {spare.width() / 2, spare.height() / 2};
}

bool Popup::event(QEvent* event) {
    // The base class goes first, so the pop-up has handled the event before it is refitted or its
    // backdrop follows.
    const bool handled = QFrame::event(event);
    if (m_open && event->type() == QEvent::LayoutRequest)
        fit();
    else if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        updateBackdrop();
    return handled;
}

bool Popup::focusNextPrevChild(bool next) {
    const QWidget* current = window()->focusWidget();
    if (QWidget* target = neighbour(*this, current ? current : this, next))
        target->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    // True even when there is no other control, or Tab would carry the focus out of the pop-up.
    return true;
}

void Popup::takeFocus() {
    if (!takesFocus() || m_layer.isBlocked(*this))
        return;
    m_formerFocus = window()->focusWidget();
    setFocus(Qt::PopupFocusReason);
}

void Popup::returnFocus() {
    // If the focus has already gone elsewhere in the window, closing must not pull it back.
    QWidget* current = window()->focusWidget();
    if (!current || !isAncestorOf(current))
        return;
    // Left alone, Qt would hand the focus to whichever control comes next.
    if (m_formerFocus && m_formerFocus->isVisible() && !isAncestorOf(m_formerFocus))
        m_formerFocus->setFocus(Qt::PopupFocusReason);
    else
        current->clearFocus();
}

void Popup::raiseWithBackdrop() {
    // The order matters: the pop-up has to end up directly above its own backdrop.
    m_backdrop->raise();
    raise();
}

void Popup::updateBackdrop() {
    if (!m_backdrop)
        return;
    const QRect shadow = geometry().adjusted(-SHADOW, -SHADOW, SHADOW, SHADOW + SHADOW_DROP);
    m_backdrop->setAttribute(Qt::WA_TransparentForMouseEvents, !m_modal);
    // A modal backdrop covers the window and catches its clicks; otherwise it spans just the
    // shadow and lets the mouse through.
    m_backdrop->setGeometry(m_modal ? parentWidget()->rect() : shadow);
    m_backdrop->setVisible(m_open && m_level != Level::FullScreen);
    // A modal backdrop keeps its geometry when the pop-up moves, so Qt would not repaint the
    // shadow by itself.
    m_backdrop->update();
}

} // namespace parlobox
