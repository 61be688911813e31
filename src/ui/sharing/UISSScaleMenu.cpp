/*
 * Fills a drop menu with one choice for each share scale. A choice compares its scale with the
 * Sharing's when asked whether it is current and sets it there when picked, so the menu keeps no
 * selection of its own.
 */
#include "ui/sharing/UISSScaleMenu.h"

#include "client/core/Core.h"
#include "client/sharing/Sharing.h"

namespace parlobox {

namespace {

constexpr int MENU_HEIGHT = 200;
constexpr double SCALES[] = {Sharing::SCALE_FIT, Sharing::SCALE_FILL, Sharing::SCALE_ACTUAL};

} // namespace

// Any value other than fill or actual gets the fit key.
QString scaleKey(double scale) {
    if (scale == Sharing::SCALE_FILL)
        return "UISSScaleMenu_Fill";
    return scale == Sharing::SCALE_ACTUAL ? "UISSScaleMenu_Actual" : "UISSScaleMenu_Fit";
}

UISSScaleMenu::UISSScaleMenu(PopupLayer& layer, const Lang& lang, Sharing& sharing) : DropMenu(layer) {
    setObjectName("uiSSScaleMenu");
    for (const double scale : SCALES)
        addChoice(
            {lang, scaleKey(scale)}, [&sharing, scale] { return sharing.scale() == scale; },
            [&sharing, scale] { sharing.setSSScale(scale); });
    // The width is left at 0 here; UIShareScreen sets it to its scale box's width before it shows
    // the menu.
    setPreferredSize(0, MENU_HEIGHT);
    // The list hangs from the scale box, over its bottom line.
    setAnchorGap(-1);
}

} // namespace parlobox
