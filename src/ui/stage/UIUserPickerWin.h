#pragma once

#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

struct Core;
struct PollingItem;
class UserPicker;

/// Where a manager chooses who speaks in the Train mode, or who is on the wall in the other two. One window serves
/// the three modes; it is open while its model says so.
class UIUserPickerWin : public PopupWindow {
    Q_OBJECT

public:
    UIUserPickerWin(PopupLayer& layer, Core& core, UserPicker& picker);

private:
    QWidget* makeCount();
    QString statusOf(const PollingItem& item) const;

    Core& m_core;
    UserPicker& m_picker;
};

} // namespace parlobox
