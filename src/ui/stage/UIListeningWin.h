#pragma once

#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

struct Core;
class Listening;

/// A visitor's countdown while the room limits visitors' time. Closing it leaves the room.
class UIListeningWin : public PopupWindow {
    Q_OBJECT

public:
    UIListeningWin(PopupLayer& layer, Core& core, Listening& listening);

    void dismiss() override;
    bool closesByEscape() const override { return false; }

private:
    /// Every new count starts where the window first stood, however far it was dragged.
    void goHome();

    Listening& m_listening;
};

} // namespace parlobox
