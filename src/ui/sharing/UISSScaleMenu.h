#pragma once

#include "ui/toolkit/DropMenu.h"

namespace parlobox {

class Sharing;

/// The three scales of the shared screen.
class UISSScaleMenu : public DropMenu {
    Q_OBJECT

public:
    UISSScaleMenu(PopupLayer& layer, const Lang& lang, Sharing& sharing);
};

/// The language key that names a share scale.
QString scaleKey(double scale);

} // namespace parlobox
