#pragma once

#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

struct Core;
class RollcallSign;

/// The attendee's answer to a roll call: one large sign-in button.
class UIRollcallWin : public PopupWindow {
    Q_OBJECT

public:
    UIRollcallWin(PopupLayer& layer, Core& core, RollcallSign& sign);
};

} // namespace parlobox
