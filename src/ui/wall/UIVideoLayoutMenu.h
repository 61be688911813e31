#pragma once

#include "ui/toolkit/ResizeWindow.h"

namespace parlobox {

struct Core;
class WallArea;

/// The layouts of one wall, each as a small picture of its grid.
class UIVideoLayoutMenu : public ResizeWindow {
    Q_OBJECT

public:
    UIVideoLayoutMenu(PopupLayer& layer, const Core& core, WallArea& area);
};

} // namespace parlobox
