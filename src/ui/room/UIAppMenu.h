#pragma once

#include "ui/toolkit/DropMenu.h"

namespace parlobox {

class AppMenu;

/// The top bar's menu. An entry that the user may not use is disabled, so a click on it leaves the menu open.
class UIAppMenu : public DropMenu {
    Q_OBJECT

public:
    UIAppMenu(PopupLayer& layer, AppMenu& menu);
};

} // namespace parlobox
