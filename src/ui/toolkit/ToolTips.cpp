/*
 * Shows the tooltips of one window as child widgets of that window, one at a time. An event filter
 * on the application catches the tooltip request, answer() looks up the text, and showToolTip()
 * replaces the current tip and places the new one. The owner and its area, in the owner's
 * coordinates, are remembered with the tip; the filter hides it once the pointer leaves them or
 * the user clicks, types or scrolls.
 */
#include "ui/toolkit/ToolTips.h"

#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/Popup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGridLayout>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QTabBar>

namespace parlobox {

namespace {

constexpr int MINIMUM_HEIGHT = 24;
constexpr int DEFAULT_TEXT_WIDTH = 320;
constexpr int USER_TIP_WIDTH = 150;
constexpr int POINTER_HEIGHT = 20;
constexpr auto WIDTH_PROPERTY = "toolTipWidth";

/// The tooltip at a point of a widget, and the part of the widget that it is for.
std::pair<QString, QRect> tipAt(const QWidget& widget, QPoint point) {
    // In an item view the request reaches the viewport, while the text sits in the model. Over
    // empty space the index is invalid and the text empty, so no tip shows.
    if (auto* view = qobject_cast<QAbstractItemView*>(widget.parent()); view && view->viewport() == &widget) {
        const QModelIndex index = view->indexAt(point);
        return {index.data(Qt::ToolTipRole).toString(), view->visualRect(index)};
    }
    if (auto* tabs = qobject_cast<const QTabBar*>(&widget))
        return {tabs->tabToolTip(tabs->tabAt(point)), tabs->tabRect(tabs->tabAt(point))};
    // An empty area stands for the whole widget; showToolTip fills it in.
    return {widget.toolTip(), {}};
}

Label* tipText(const QString& text, Label::Role role, int width) {
    auto* label = (new Label(text, role))->wrapped();
    label->setMaximumWidth(width);
    return label;
}

} // namespace

UIToolTip::UIToolTip(const QString& text, int mw) : m_text(text) {
    setSurface(*this, Surface::Tip);
    setMinimumHeight(MINIMUM_HEIGHT);
    setLayout(row({tipText(text, Label::Tip, mw > 0 ? mw : DEFAULT_TEXT_WIDTH)}));
    layout()->setContentsMargins(theme::SPACE_SMALL, theme::SPACE_TINY, theme::SPACE_SMALL, theme::SPACE_TINY);
}

UIUserTip::UIUserTip(const QString& title, const QList<Line>& user, bool showFlag) {
    setSurface(*this, Surface::Tip);
    setMinimumWidth(USER_TIP_WIDTH);
    auto* lines = new QGridLayout;
    lines->setHorizontalSpacing(theme::SPACE);
    for (const Line& line : user) {
        if (line.value.isEmpty() || (line.detail && !showFlag))
            continue;
        // Each row holds two labels, so four in the grid make 2 the next row. Skipped lines leave
        // no gap.
        const int next = lines->count() / 2;
        lines->addWidget(new Label(line.name, Label::Small), next, 0, Qt::AlignTop);
        lines->addWidget(tipText(line.value, Label::Tip, USER_TIP_WIDTH), next, 1);
    }
    setLayout(column({tipText(title, Label::Strong, DEFAULT_TEXT_WIDTH), lines}, theme::SPACE_TINY, theme::SPACE));
}

ToolTips::ToolTips(QWidget& window) : m_window(window) {
    qApp->installEventFilter(this);
}

ToolTips::~ToolTips() {
    hide();
}

void ToolTips::setMaximumWidth(QWidget& control, int mw) {
    // A control without this property reads as 0, which UIToolTip turns into the default of 320.
    // For an item view, it is the viewport's property that counts.
    control.setProperty(WIDTH_PROPERTY, mw);
}

void ToolTips::showToolTip(QWidget* tip, QWidget& owner, QPoint globalPointer, const TipPlacement& placement,
                           const QRect& area) {
    // Deletes the previous tip, so `tip` must be a new one; this class owns it from here on.
    hide();
    m_tip = tip;
    m_owner = &owner;
    m_area = area.isEmpty() ? owner.rect() : area;
    // The tip is the window's child and would otherwise outlast its owner.
    connect(&owner, &QObject::destroyed, tip, &QObject::deleteLater);
    tip->setParent(&m_window);
    // Otherwise a tip under the pointer would take the mouse from the owner, whose Leave event
    // hides the tip.
    tip->setAttribute(Qt::WA_TransparentForMouseEvents);
    tip->adjustSize();
    const QPoint wanted = position(tip->size(), m_window.mapFromGlobal(globalPointer), placement);
    tip->move(keptInside(wanted, tip->size(), m_window.size()));
    tip->show();
}

QPoint ToolTips::position(QSize size, QPoint pointer, const TipPlacement& placement) const {
    // With alignRight, dx places the tip's right edge: 20 and a width of 100 give -80, so the tip
    // ends 20 pixels right of the pointer or of the anchor's left edge.
    const int dx = placement.dx - (placement.alignRight ? size.width() : 0);
    if (placement.anchor) {
        const int dy = placement.dy - (placement.alignBottom ? size.height() : 0);
        return placement.anchor->mapTo(&m_window, QPoint(dx, dy));
    }
    // At y 700 in a window 720 high, a tip of 30 would end at 750, so it goes above, at 662.
    const bool fitsBelow = pointer.y() + POINTER_HEIGHT + size.height() <= m_window.height();
    return pointer +
           QPoint(placement.alignRight ? dx : 0, fitsBelow ? POINTER_HEIGHT : -size.height() - theme::SPACE_SMALL);
}

void ToolTips::hide() {
    m_owner.clear();
    // The member is cleared before the deletion, so an event that this sends back through the
    // filter finds nothing left to delete.
    delete std::exchange(m_tip, nullptr);
}

bool ToolTips::answer(QWidget& widget, const QHelpEvent& request) {
    const auto [text, area] = tipAt(widget, request.pos());
    // Refusing lets Qt offer the request to the parent widget next, whose own tip may then show.
    if (text.isEmpty())
        return false;
    const auto* shown = qobject_cast<UIToolTip*>(m_tip);
    // A repeated request for the same text keeps the tip in place instead of rebuilding it.
    if (shown && m_owner == &widget && shown->text() == text)
        return true;
    showToolTip(new UIToolTip(text, widget.property(WIDTH_PROPERTY).toInt()), widget, request.globalPos(),
                {.dx = 20, .alignRight = true}, area);
    return true;
}

bool ToolTips::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ToolTip: {
        auto* widget = qobject_cast<QWidget*>(watched);
        return widget && m_window.isAncestorOf(widget) && answer(*widget, *static_cast<QHelpEvent*>(event));
    }
    case QEvent::MouseMove:
        // Items and tabs share one widget, so passing from one to the next sends no Leave; the
        // area tells them apart.
        if (watched == m_owner && !m_area.contains(static_cast<QMouseEvent*>(event)->position().toPoint()))
            hide();
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        if (watched == m_owner)
            hide();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // Happens wherever in the application the input goes, and the event still reaches its
        // target, since the filter returns false.
        hide();
        break;
    default:
        break;
    }
    return false;
}

} // namespace parlobox
