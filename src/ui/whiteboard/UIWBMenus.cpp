/*
 * Fills two drop-down menus of the whiteboard, one to jump to a page and one to set the zoom. The
 * page rows are made anew by createItem() for the current document, while the zoom rows come from
 * a fixed table and are made once. Choosing a row passes its value to the whiteboard and hides the
 * menu.
 */
#include "ui/whiteboard/UIWBMenus.h"

#include "client/core/Core.h"
#include "client/whiteboard/Whiteboard.h"
#include "ui/toolkit/PopupLayer.h"

namespace parlobox {

namespace {

constexpr int MENU_HEIGHT = 200;

struct ScaleRow {
    double value;
    const char* key;
    const char* suffix;
};

// The text is the translated key with the suffix appended as it stands. The two fitting modes
// travel as scale values too, so they must differ from every factor below them.
constexpr ScaleRow SCALES[] = {{FIT_WIDTH, "Public_AdaptiveWidth", ""},
                               {FIT_PAGE, "Public_AdaptiveSize", ""},
                               {0.25, "Public_Scale", ":25%"},
                               {0.5, "Public_Scale", ":50%"},
                               {0.75, "Public_Scale", ":75%"},
                               {1, "Public_Scale", ":100%"},
                               {1.25, "Public_Scale", ":125%"},
                               {1.5, "Public_Scale", ":150%"},
                               {1.75, "Public_Scale", ":175%"},
                               {2, "Public_Scale", ":200%"},
                               {3, "Public_Scale", ":300%"},
                               {4, "Public_Scale", ":400%"},
                               {5, "Public_Scale", ":500%"}};

} // namespace

UIWBPageMenu::UIWBPageMenu(PopupLayer& layer, Whiteboard& whiteboard) : DropMenu(layer), m_whiteboard(whiteboard) {
    setObjectName("uiWBPageMenu");
    setPreferredSize(0, MENU_HEIGHT);
    // Both board menus hang from their control, over its bottom line.
    setAnchorGap(-1);
}

// Returns whether there is a choice to offer. Without a document, or with a single page, it hides
// the menu and leaves the old rows in it, so the caller must not show it then. Pages count from 1:
// a count of 3 gives the rows 1, 2 and 3.
bool UIWBPageMenu::createItem() {
    const SOFilePtr file = m_whiteboard.pages.currentSOFile();
    if (!file || file->count <= 1) {
        hide();
        return false;
    }
    clear();
    for (int page = 1; page <= file->count; ++page)
        addChoice(
            QString::number(page),
            [this, page] {
                // Asks for the document on each call instead of capturing it, so the row also
                // follows pages turned elsewhere.
                const SOFilePtr shown = m_whiteboard.pages.currentSOFile();
                return shown && shown->currentCount == page;
            },
            [this, page] { setV(page); });
    return true;
}

void UIWBPageMenu::setV(int page) {
    m_whiteboard.pages.changePage(page);
    hide();
}

UIWBScaleMenu::UIWBScaleMenu(PopupLayer& layer, Whiteboard& whiteboard) : DropMenu(layer), m_whiteboard(whiteboard) {
    setObjectName("uiWBScaleMenu");
    setPreferredSize(0, MENU_HEIGHT);
    setAnchorGap(-1);
    const Lang& lang = layer.lang();
    const QmliveModelLocator& model = whiteboard.core().model;
    // The current scale is compared exactly, so one that is not in the table, such as 1.1, matches
    // no row. The row is captured by copy, because the loop variable is gone by the time the
    // lambdas run.
    for (const ScaleRow& row : SCALES)
        addChoice([&lang, row] { return lang.getString(row.key) + row.suffix; },
                  [&model, value = row.value] { return model.room().wbScale() == value; },
                  [this, value = row.value] { setV(value); });
}

void UIWBScaleMenu::setV(double scale) {
    m_whiteboard.view.changeScale(scale);
    hide();
}

} // namespace parlobox
