#pragma once

#include "client/whiteboard/WhiteboardEvents.h"
#include "platform/system/Clock.h"

#include <optional>

namespace parlobox {

struct Core;
class Tabs;

/// Turns the pages of the current board's document, for everybody.
class PageTurner {
public:
    PageTurner(Core& core, Tabs& tabs) : m_core(core), m_tabs(tabs) {}

    /// Null while the current board shows no document. It can be bound to.
    SOFilePtr currentSOFile() const;
    /// The length of the page list: 0 unless there are several pages.
    int pageCount() const;

    // A tap on either button locks both for a moment, also when there is no page to turn to.
    void upClick();
    void downClick();
    void changePage(int page);

private:
    bool passesTapLock();

    Core& m_core;
    Tabs& m_tabs;
    std::optional<Milliseconds> m_pageLastTime;
};

} // namespace parlobox
