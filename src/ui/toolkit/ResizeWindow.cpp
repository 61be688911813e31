/*
 * Opens a panel beside an anchor widget and keeps it there while the anchor moves. `showAt` stores
 * the anchor and the wishes, `placement` turns them into a position in the parent's coordinates,
 * and an event filter on the anchor refits or hides the panel. Corner buttons and resizable edges
 * are extras that a caller switches on.
 */
#include "ui/toolkit/ResizeWindow.h"

#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/EmbedUtil.h"
#include "ui/toolkit/PopupLayer.h"
#include "ui/toolkit/ResizeManagerUtil.h"

#include <QKeyEvent>

namespace parlobox {

namespace {

struct WindowButton {
    bool ResizeWindow::WindowButtons::* wanted;
    const char* icon;
    const char* key;
    void (ResizeWindow::*signal)();
};

// Listed from right to left. A slot in this table is also the slot in `m_windowButtons`, so both
// need the same length.
constexpr WindowButton WINDOW_BUTTONS[] = {
    {&ResizeWindow::WindowButtons::closeButton, EmbedUtil::WIN_HEAD_CLOSE, "Public_Close", &ResizeWindow::closeWindow},
    {&ResizeWindow::WindowButtons::maxButton, EmbedUtil::BTN_MAX, "Public_Maximize", &ResizeWindow::maxWindow},
    {&ResizeWindow::WindowButtons::minButton, EmbedUtil::BTN_MIN, "Public_Minimize", &ResizeWindow::minWindow},
};

constexpr int WINDOW_BUTTON_SIZE = 18;
constexpr int WINDOW_BUTTON_PITCH = 22;
constexpr int EDGE_MARGIN = 10;

} // namespace

ResizeWindow::ResizeWindow(PopupLayer& layer) : Popup(layer, Level::Menu) {}

void ResizeWindow::showAt(QWidget* anchor, Qt::Edge side, Qt::AlignmentFlag alignment) {
    if (m_anchor)
        m_anchor->removeEventFilter(this);
    m_anchor = anchor;
    m_side = side;
    m_alignment = alignment;
    anchor->installEventFilter(this);
    // A fixed width is left alone; otherwise 0 clears the minimum that an earlier call may have
    // set.
    if (minimumWidth() != maximumWidth())
        setMinimumWidth(alignment == Qt::AlignHCenter ? 0 : anchor->width());
    show();
}

void ResizeWindow::showWindowButtons(WindowButtons wanted) {
    for (size_t slot = 0; slot < m_windowButtons.size(); ++slot) {
        const WindowButton& kind = WINDOW_BUTTONS[slot];
        // The first call makes all the buttons, also the unwanted ones, which stay hidden and hold
        // their places.
        if (!m_windowButtons[slot]) {
            auto* button = new IconButton(kind.icon, {layer().lang(), kind.key}, UIButton::Flat, this);
            button->setFixedSize(WINDOW_BUTTON_SIZE, WINDOW_BUTTON_SIZE);
            button->setFocusPolicy(Qt::NoFocus);
            connect(button, &QPushButton::clicked, this, kind.signal);
            m_windowButtons[slot] = button;
        }
        m_windowButtons[slot]->setVisible(wanted.*kind.wanted);
    }
    const bool any = wanted.minButton || wanted.maxButton || wanted.closeButton;
    setContentsMargins(0, any ? WINDOW_BUTTON_PITCH : 0, 0, 0);
    placeWindowButtons();
}

void ResizeWindow::placeWindowButtons() {
    // At a width of 200 the buttons land at x 178, 156 and 134. Until `showWindowButtons` has run
    // the slots are null and nothing moves.
    int x = width();
    for (QWidget* button : m_windowButtons) {
        if (button)
            button->move(x -= WINDOW_BUTTON_PITCH, theme::SPACE_TINY);
    }
}

void ResizeWindow::enableResize(int windowMinSize) {
    auto* edges = new ResizeManagerUtil(*this);
    edges->enableResize(nullptr, {windowMinSize, windowMinSize}, EDGE_MARGIN);
    // The chosen size must outlast the next fit.
    connect(edges, &ResizeManagerUtil::resized, this, &ResizeWindow::keepSize);
}

QPoint ResizeWindow::placement(QSize size) const {
    if (!m_anchor)
        return Popup::placement(size);
    const QRect anchor(parentWidget()->mapFromGlobal(m_anchor->mapToGlobal(QPoint())), m_anchor->size());
    const int below = anchor.y() + anchor.height() + m_anchorGap;
    const int above = anchor.y() - m_anchorGap - size.height();
    const bool fitsBelow = below + size.height() <= parentWidget()->height();
    // If both sides have room, or neither, the wish decides. In a parent 600 high, with an anchor
    // at y 500 and 30 high, a gap of 4 and a panel of 100, below would end at 634 and does not
    // fit; above starts at 396, so the panel opens there.
    const bool opensBelow = fitsBelow == (above >= 0) ? m_side != Qt::TopEdge : fitsBelow;

    // Negative when the panel is the wider one: 80 against 120 gives -40, so AlignRight shifts it
    // 40 to the left and AlignHCenter 20.
    const int spare = anchor.width() - size.width();
    const int shift = m_alignment == Qt::AlignRight ? spare : m_alignment == Qt::AlignHCenter ? spare / 2 : 0;
    return {anchor.x() + shift, opensBelow ? below : above};
}

bool ResizeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_anchor && event->type() == QEvent::Hide)
        hide();
    else if (watched == m_anchor && event->type() == QEvent::Move && isOpen())
        fit();
    return false;
}

void ResizeWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)
        focusNextPrevChild(event->key() == Qt::Key_Down);
    else
        Popup::keyPressEvent(event);
}

} // namespace parlobox
