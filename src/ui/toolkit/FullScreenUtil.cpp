#include "ui/toolkit/FullScreenUtil.h"

#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/PopupLayer.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QStackedLayout>

#include <algorithm>

namespace parlobox {

namespace {

int position(int length, int room, int fromStart, int fromEnd, bool centered) {
    if (centered)
        return (room - length) / 2;
    return fromEnd != -1 ? room - length - fromEnd : fromStart != -1 ? fromStart : 0;
}

/// Puts `next` in the place of `current`, among its siblings and in its layout.
void takePlace(QWidget* current, QWidget* next) {
    QWidget* parent = current->parentWidget();
    const bool hidden = current->isHidden();
    next->setParent(parent);
    next->setGeometry(current->geometry());
    next->stackUnder(current);
    if (auto* stack = qobject_cast<QStackedLayout*>(parent->layout()); stack && stack->indexOf(current) >= 0) {
        // A stack does not follow replaceWidget with its current page.
        stack->insertWidget(stack->indexOf(current), next);
        if (stack->currentWidget() == current)
            stack->setCurrentWidget(next);
        stack->removeWidget(current);
    } else if (parent->layout()) {
        delete parent->layout()->replaceWidget(current, next);
    }
    next->setHidden(hidden);
}

} // namespace

QRect FullScreenRule::place(QSize own, QSize screen) const {
    QSize size = screen;
    // The longer side fills the screen.
    if (stretchProportional && !own.isEmpty() && own.width() > own.height())
        size.setHeight(own.height() * screen.width() / own.width());
    else if (stretchProportional && !own.isEmpty())
        size.setWidth(own.width() * screen.height() / own.height());
    return {QPoint(position(size.width(), screen.width(), anchorLeft, anchorRight, centerHorizontally),
                   position(size.height(), screen.height(), anchorTop, anchorBottom, centerVertically)),
            size};
}

FullScreenUtil::FullScreenUtil(PopupLayer& layer)
    : Popup(layer, Level::FullScreen),
      m_exit(new UIButton({layer.lang(), "Public_ExitFullScreen"}, UIButton::Overlay, this)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_exit->withIcon("fullscreen-exit")->onClick([this] { exitFullScreen(); })->setObjectName("exitFullScreen");
    connect(this, &Popup::closed, this, &FullScreenUtil::takeDown);
    window()->installEventFilter(this);
}

FullScreenUtil& FullScreenUtil::of(PopupLayer& layer) {
    auto* overlay = layer.window().findChild<FullScreenUtil*>(QString(), Qt::FindDirectChildrenOnly);
    return overlay ? *overlay : *new FullScreenUtil(layer);
}

void FullScreenUtil::goFullScreen(const QColor& background) {
    if (isOpen())
        return;
    m_background = background;
    m_wasFullScreenBefore = window()->isFullScreen();
    show();
    window()->setWindowState(window()->windowState() | Qt::WindowFullScreen);
    m_isFullScreen = true;
}

void FullScreenUtil::addElement(QWidget* element, const FullScreenRule& rule) {
    if (!isOpen() || element->parentWidget() == this)
        return;
    Moved moved{.element = element, .ownSize = element->size(), .rule = rule};
    if (element->parentWidget()) {
        moved.standIn = new QWidget;
        moved.standIn->setSizePolicy(element->sizePolicy());
        connect(element, &QObject::destroyed, moved.standIn, &QObject::deleteLater);
        takePlace(element, moved.standIn);
    }
    m_moved.push_back(moved);
    element->setParent(this);
    element->show();
    fit();
}

void FullScreenUtil::removeChild(QWidget* element) {
    const auto found = std::ranges::find_if(m_moved, [&](const Moved& moved) { return moved.element == element; });
    if (found == m_moved.end())
        return;
    // A copy, since the row goes before it is put back.
    const Moved moved = *found; // NOLINT(performance-unnecessary-copy-initialization)
    m_moved.erase(found);
    putBack(moved);
}

void FullScreenUtil::putBack(const Moved& moved) {
    if (!moved.element)
        return;
    if (!moved.standIn)
        return moved.element->hide();
    takePlace(moved.standIn, moved.element);
    delete moved.standIn;
}

void FullScreenUtil::takeDown() {
    if (!m_wasFullScreenBefore)
        window()->setWindowState(window()->windowState() & ~Qt::WindowFullScreen);
    for (const Moved& moved : std::exchange(m_moved, {}))
        putBack(moved);
    m_isFullScreen = false;
}

void FullScreenUtil::fit() {
    setGeometry(parentWidget()->rect());
    for (const Moved& moved : m_moved) {
        if (moved.element)
            moved.element->setGeometry(moved.rule.place(moved.ownSize, size()));
    }
    m_exit->adjustSize();
    m_exit->move(width() - m_exit->width() - theme::SPACE_LARGE, theme::SPACE_LARGE);
    m_exit->raise();
}

void FullScreenUtil::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), m_background);
}

bool FullScreenUtil::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && isFullScreen() && !window()->isFullScreen())
        exitFullScreen();
    return false;
}

} // namespace parlobox
