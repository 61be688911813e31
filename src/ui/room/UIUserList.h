#pragma once

#include "platform/system/Observable.h"

#include <QWidget>

namespace parlobox {

struct Core;
class ToolTips;

/// The member list. Only the rows in sight are painted, so a crowd costs no more than a class.
class UIUserList : public QWidget {
    Q_OBJECT

public:
    UIUserList(Core& core, ToolTips& toolTips);

    /// Whether the list is wanted; whoever holds it shows and hides it.
    Observable<bool> userListFlag;

    /// On a phone or tablet, an upward swipe over `component` puts the list away.
    void swipe(QWidget* component);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Core& m_core;
    QPoint m_pressedAt;
};

} // namespace parlobox
