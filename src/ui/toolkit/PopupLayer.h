#pragma once

#include "ui/toolkit/Popup.h"
#include "ui/toolkit/ToolTips.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QKeyEvent;

namespace parlobox {

class Lang;
struct Metrics;

/// Knows the open pop-ups of one window: it orders them, closes menus on a press outside them, and gives Escape to
/// the top menu, then to full screen, before anything else in the window sees the key.
class PopupLayer : public QObject {
    Q_OBJECT

public:
    PopupLayer(QWidget& window, const Lang& lang, const Metrics& metrics);

    /// Lets Escape close the top window or message box too, as a desktop's users expect; on a phone Escape stands
    /// for the Back key, which the windows do not take.
    void setEscapeClosesWindows(bool closes) { m_escapeClosesWindows = closes; }

    QWidget& window() const { return m_window; }
    const Lang& lang() const { return m_lang; }
    /// The window's scale, which dialog buttons follow.
    const Metrics& metrics() const { return m_metrics; }
    ToolTips& toolTips() { return m_toolTips; }

    /// From the back to the front.
    QList<Popup*> openPopups() const;
    void closeMenus();
    /// Hides the menus and windows, and ends full screen. The message box and the notices have their own `close`.
    void closeAll();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class Popup;

    void bringToFront(Popup& popup);
    void restack();
    Popup* modalPopup() const;
    bool isBlocked(const QWidget& widget) const;
    bool takesEscape(const Popup& popup) const;
    Popup* escapeTarget() const;
    bool filterPress(QWidget& target);
    bool filterKey(QWidget& target, QKeyEvent& event);

    QWidget& m_window;
    const Lang& m_lang;
    const Metrics& m_metrics;
    ToolTips m_toolTips;
    QList<QPointer<Popup>> m_stack;
    bool m_escapeClosesWindows = false;
};

} // namespace parlobox
