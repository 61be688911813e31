/*
 * Fills the tools menu and forwards its entries to AppMenu, which also answers what is allowed.
 * One binding keeps icons and enabled states in step with those answers while the menu lives.
 */
#include "ui/room/UIAppMenu.h"

#include "client/session/AppMenu.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/PopupLayer.h"

namespace parlobox {

namespace {

constexpr int MENU_WIDTH = 220;

} // namespace

UIAppMenu::UIAppMenu(PopupLayer& layer, AppMenu& menu) : DropMenu(layer) {
    const Lang& lang = layer.lang();
    setMinimumWidth(MENU_WIDTH);
    // It hangs from the tools button, over its bottom line.
    setAnchorGap(-1);

    // The caption names where the click leads, not what is on screen: with the player showing, it
    // offers the whiteboard. The icon follows the same test in the binding below.
    UIButton* panel =
        addItem([&] { return lang.getString(menu.showsPlayer() ? "Public_Whiteboard" : "UIAppMenu_Player"); },
                [&menu] { menu.togglePanel(); });
    addSeparator();
    UIButton* vote = addItem({lang, "UIAppMenu_Vote"}, [&menu] { menu.showVote(); })->withIcon("bar-chart");
    UIButton* rollcall =
        addItem({lang, "UIAppMenu_Rollcall"}, [&menu] { menu.showRollcallWin(); })->withIcon("person-check");
    UIButton* polling =
        addItem({lang, "UIAppMenu_Polling"}, [&menu] { menu.showPollingWin(); })->withIcon("arrow-repeat");
    addSeparator();
    addItem({lang, "UIAppMenu_Settings"}, [&menu] { menu.showSettingWin(); })->withIcon("gear");

    bindTo(this, [=, &menu] {
        panel->withIcon(menu.showsPlayer() ? "easel" : "play-btn");
        // Voting and the roll call hang on one shared permission, polling on its own.
        vote->setEnabled(menu.mayAskTheRoom());
        rollcall->setEnabled(menu.mayAskTheRoom());
        polling->setEnabled(menu.mayPoll());
    });
}

} // namespace parlobox
