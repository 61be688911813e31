#pragma once

#include "ui/toolkit/DropMenu.h"

namespace parlobox {

class Whiteboard;

/// The pages of the current document; a pick shows that page to everybody.
class UIWBPageMenu : public DropMenu {
    Q_OBJECT

public:
    UIWBPageMenu(PopupLayer& layer, Whiteboard& whiteboard);

    /// Builds the rows anew. False, and closed, unless the document has several pages.
    bool createItem();

private:
    void setV(int page);

    Whiteboard& m_whiteboard;
};

/// Thirteen zoom settings for the room's boards; the host's choice reaches everybody.
class UIWBScaleMenu : public DropMenu {
    Q_OBJECT

public:
    UIWBScaleMenu(PopupLayer& layer, Whiteboard& whiteboard);

private:
    void setV(double scale);

    Whiteboard& m_whiteboard;
};

} // namespace parlobox
