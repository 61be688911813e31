#include "ui/toolkit/ResizeWindow.h"

#include "ui/toolkit/Theme.h"

#include <QKeyEvent>

namespace parlobox {

ResizeWindow::ResizeWindow(PopupLayer& layer) : Popup(layer, Level::Menu) {}

void ResizeWindow::showAt(QWidget* anchor, Qt::Edge side, Qt::AlignmentFlag alignment) {
    if (m_anchor)
        m_anchor->removeEventFilter(this);
    m_anchor = anchor;
    m_side = side;
    m_alignment = alignment;
    anchor->installEventFilter(this);
    if (minimumWidth() != maximumWidth())
        setMinimumWidth(alignment == Qt::AlignHCenter ? 0 : anchor->width());
    show();
}

QPoint ResizeWindow::placement(QSize size) const {
    if (!m_anchor)
        return Popup::placement(size);
    const QRect anchor(parentWidget()->mapFromGlobal(m_anchor->mapToGlobal(QPoint())), m_anchor->size());
    const int below = anchor.y() + anchor.height() + theme::SPACE_TINY;
    const int above = anchor.y() - theme::SPACE_TINY - size.height();
    const bool fitsBelow = below + size.height() <= parentWidget()->height();
    const bool opensBelow = fitsBelow == (above >= 0) ? m_side != Qt::TopEdge : fitsBelow;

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
