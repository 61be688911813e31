#pragma once

#include "client/whiteboard/PageStore.h"
#include "client/whiteboard/Toolbar.h"

namespace parlobox {

struct Core;

/// What the boards of one client share.
struct BoardContext {
    Core& core;
    Toolbar toolbar;
    PageStore pages;

    // The tools that the host and the speaker last named, on whichever board.
    Observable<QString> serverSelectTool = {};
    Observable<QString> micSelectTool = {};
};

} // namespace parlobox
