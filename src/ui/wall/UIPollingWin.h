#pragma once

#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

struct Core;
class DropMenu;
class Polling;
class UIButton;

/// Where the host chooses who rotates through the wall, and how fast. It is open while its model says so.
class UIPollingWin : public PopupWindow {
    Q_OBJECT

public:
    UIPollingWin(PopupLayer& layer, Core& core, Polling& polling);

protected:
    QPoint placement(QSize size) const override;

private:
    QWidget* makeCount();
    UIButton* makeLenBox();
    UIButton* makeStartButton();
    void pickPollingLength(int seconds);
    void showPollingLengthMenu(QWidget* lenBox);

    Core& m_core;
    Polling& m_polling;
    QPointer<DropMenu> m_uiPollingLengthMenu;
    bool m_placed = false;
};

} // namespace parlobox
