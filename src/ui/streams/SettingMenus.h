#pragma once

#include "ui/toolkit/DropMenu.h"

namespace parlobox {

class Streams;
struct VideoMode;

QString sizeLabel(const VideoMode& mode);

/// The volume of the streams that start playing from now on.
class UIHSoundMenu : public ResizeWindow {
    Q_OBJECT

public:
    UIHSoundMenu(PopupLayer& layer, Streams& streams);
};

/// The capture sizes. Choosing the one in use applies it again.
class UIResolutionMenu : public DropMenu {
    Q_OBJECT

public:
    UIResolutionMenu(PopupLayer& layer, Streams& streams);
};

} // namespace parlobox
