#pragma once

#include "client/core/QmliveModelLocator.h"

namespace parlobox {

struct Core;

/// The panel that an operation code names; the whiteboard for any other text.
Panel panelOf(const Text& operateCode);

/// Chooses the room's panel, in step with a host who mirrors.
class Panels {
public:
    explicit Panels(Core& core);

    void showWhiteboard() { show(Panel::WhiteBoard); }
    void showScreenShare() { show(Panel::ShareScreen); }
    void showHandwrite() { show(Panel::Handwrite); }
    void showPlayer() { show(Panel::Player); }

private:
    void show(Panel panel);

    Core& m_core;
};

} // namespace parlobox
