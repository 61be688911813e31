/*
 * Builds the four work areas up front and shows the one that the view model's panel names.
 * Switching changes the visible page and does not rebuild it, so a hidden area keeps its widget.
 */
#include "ui/room/PanelStack.h"

#include "client/Client.h"
#include "client/core/Core.h"
#include "client/sharing/Sharing.h"
#include "ui/player/UIPlayer.h"
#include "ui/room/RoomWindows.h"
#include "ui/sharing/UIHandwrite.h"
#include "ui/sharing/UIShareScreen.h"
#include "ui/whiteboard/UITabNavigator.h"

namespace parlobox {

namespace {

QWidget* makeWhiteBoardArea(Client& client, RoomWindows& windows) {
    return new UITabNavigator(client.whiteboard, windows.popups);
}

QWidget* makeShareScreenArea(Client& client, RoomWindows& windows) {
    return new UIShareScreen(client.core, client.sharing, windows.popups);
}

// Takes the windows without using them, because the makers need one common signature to stand in
// one list.
QWidget* makeHandwriteArea(Client& client, RoomWindows&) {
    return new UIHandwrite(client.core, client.sharing.uiHandwrite);
}

QWidget* makePlayerArea(Client& client, RoomWindows& windows) {
    auto* player = new UIPlayer(client.player, client.core.model.view, windows.popups);
    player->setShowShareFiles([&windows] { windows.files.showShareFiles(); });
    return player;
}

} // namespace

PanelStack::PanelStack(Client& client, RoomWindows& windows) {
    setObjectName("tabStack");
    // In the order of Panel.
    for (const auto make : {makeWhiteBoardArea, makeShareScreenArea, makeHandwriteArea, makePlayerArea})
        addWidget(make(client, windows));
    // The enum value serves as page index, so a new Panel needs its maker at the matching
    // position.
    observe(this, client.core.model.view.panel, [this](parlobox::Panel panel) { setCurrentIndex(int(panel)); });
}

} // namespace parlobox
