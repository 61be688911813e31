#include "ui/toolkit/PopupLayer.h"

#include "ui/toolkit/ResizeWindow.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

namespace parlobox {

namespace {

int depth(const Popup* popup) {
    const bool modal = popup->blocksWindow();
    return modal ? 2 * int(Popup::Level::Menu) + 1 : 2 * int(popup->level());
}

} // namespace

PopupLayer::PopupLayer(QWidget& window, const Lang& lang, const Metrics& metrics)
    : m_window(window), m_lang(lang), m_metrics(metrics), m_toolTips(window) {
    qApp->installEventFilter(this);
}

QList<Popup*> PopupLayer::openPopups() const {
    QList<Popup*> open;
    for (Popup* popup : m_stack) {
        if (popup && popup->isOpen())
            open.insert(std::ranges::upper_bound(open, depth(popup), {}, depth), popup);
    }
    return open;
}

void PopupLayer::closeMenus() {
    for (const auto& popup : QList(m_stack)) {
        if (popup && popup->level() == Popup::Level::Menu)
            popup->hide();
    }
}

void PopupLayer::closeAll() {
    closeMenus();
    for (const auto& popup : QList(m_stack)) {
        if (popup && popup->level() <= Popup::Level::Window)
            popup->hide();
    }
}

void PopupLayer::bringToFront(Popup& popup) {
    if (popup.blocksWindow())
        closeMenus();
    m_stack.removeIf([&](const auto& other) { return !other || other == &popup; });
    m_stack += &popup;
    restack();
}

void PopupLayer::restack() {
    for (Popup* popup : openPopups())
        popup->raiseWithBackdrop();
}

Popup* PopupLayer::modalPopup() const {
    const QList<Popup*> open = openPopups();
    const auto found = std::find_if(open.rbegin(), open.rend(), [](auto* popup) { return popup->blocksWindow(); });
    return found == open.rend() ? nullptr : *found;
}

bool PopupLayer::isBlocked(const QWidget& widget) const {
    const Popup* modal = modalPopup();
    return modal && !modal->isAncestorOf(&widget);
}

bool PopupLayer::takesEscape(const Popup& popup) const {
    if (!popup.closesByEscape())
        return false;
    switch (popup.level()) {
    case Popup::Level::Menu:
    case Popup::Level::FullScreen:
        return true;
    case Popup::Level::Window:
    case Popup::Level::Alert:
        return m_escapeClosesWindows;
    case Popup::Level::Status:
    case Popup::Level::Toast:
        break;
    }
    return false;
}

Popup* PopupLayer::escapeTarget() const {
    const QList<Popup*> open = openPopups();
    for (auto popup = open.rbegin(); popup != open.rend(); ++popup) {
        if (takesEscape(**popup))
            return *popup;
        // What lies under a modal pop-up is out of reach.
        if ((*popup)->blocksWindow())
            return nullptr;
    }
    return nullptr;
}

bool PopupLayer::filterPress(QWidget& target) {
    const QList<Popup*> open = openPopups();
    const QList<QPointer<Popup>> frontFirst(open.rbegin(), open.rend());
    const QPointer<QWidget> alive(&target);
    for (Popup* popup : frontFirst) {
        if (!popup)
            continue;
        if (popup->isAncestorOf(&target)) {
            if (popup->level() == Popup::Level::Window && popup != frontFirst.first())
                bringToFront(*popup);
            return false;
        }
        if (const auto* menu = qobject_cast<ResizeWindow*>(popup)) {
            // The press on a menu's own button ends here, or the click would open the menu again.
            const bool onAnchor = menu->anchor() == &target;
            popup->dismiss();
            if (onAnchor || !alive)
                return true;
        }
    }
    return false;
}

bool PopupLayer::filterKey(QWidget& target, QKeyEvent& event) {
    Popup* escaping = event.key() == Qt::Key_Escape ? escapeTarget() : nullptr;
    if (!escaping && !isBlocked(target))
        return false;
    event.accept(); // An accepted override keeps the window's shortcuts from firing.
    if (event.type() == QEvent::KeyPress && escaping)
        escaping->dismiss();
    else if (event.type() == QEvent::KeyPress)
        modalPopup()->setFocus();
    return true;
}

namespace {

// The application's filter sees the objects of libraries built without type information too, such as the items of a
// web page, whose dynamic type the sanitizer's check cannot read: the object tells what it is itself.
__attribute__((no_sanitize("vptr"))) QWidget* asWidget(QObject* object) {
    return object->isWidgetType() ? static_cast<QWidget*>(object) : nullptr;
}

} // namespace

bool PopupLayer::eventFilter(QObject* watched, QEvent* event) {
    // Most events are none of the filter's business, so what the object is is asked only for those that are.
    const auto ownWidget = [&]() -> QWidget* {
        QWidget* widget = asWidget(watched);
        return widget && m_window.isAncestorOf(widget) ? widget : nullptr;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        QWidget* target = ownWidget();
        return target && filterPress(*target);
    }
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        QWidget* target = ownWidget();
        return target && filterKey(*target, *static_cast<QKeyEvent*>(event));
    }
    case QEvent::Resize:
        if (watched == &m_window)
            std::ranges::for_each(openPopups(), &Popup::fit);
        return false;
    case QEvent::Show:
        // A screen that is added later would otherwise lie over the pop-ups.
        if (const QWidget* shown = asWidget(watched); shown && shown->parentWidget() == &m_window &&
                                                      !qobject_cast<const Popup*>(shown) && !m_toolTips.isTip(shown))
            restack();
        return false;
    default:
        return false;
    }
}

} // namespace parlobox
