#pragma once

#include "ui/toolkit/PopupWindow.h"

class QStackedWidget;

namespace parlobox {

struct Core;
class Rollcall;
class RollcallInfo;

/// The manager's roll call: the countdown to enter, the seconds left, the result and its download.
class UIRollcallInfoWin : public PopupWindow {
    Q_OBJECT

public:
    UIRollcallInfoWin(PopupLayer& layer, Core& core, Rollcall& rollcall);

protected:
    QPoint placement(QSize size) const override;

private:
    QWidget* makeEntryPage();
    QWidget* makeCountdownPage();
    QWidget* makeResultPage();
    bool hasResult() const;

    Core& m_core;
    Rollcall& m_rollcall;
    RollcallInfo& m_info;
    QStackedWidget* m_boxStack;
    bool m_placed = false;
};

} // namespace parlobox
