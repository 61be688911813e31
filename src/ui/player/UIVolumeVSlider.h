#pragma once

#include "ui/toolkit/ResizeWindow.h"

namespace parlobox {

class PlayerWindow;

/// The volume of one player, on a vertical slider that opens above its button.
class UIVolumeVSlider : public ResizeWindow {
    Q_OBJECT

public:
    UIVolumeVSlider(PopupLayer& layer, PlayerWindow& player);
};

} // namespace parlobox
