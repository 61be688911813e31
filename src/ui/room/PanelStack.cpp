#include "ui/room/PanelStack.h"

#include "client/Client.h"
#include "client/core/Core.h"
#include "ui/player/UIPlayer.h"
#include "ui/room/RoomWindows.h"
#include "ui/toolkit/Placeholder.h"
#include "ui/whiteboard/UITabNavigator.h"

namespace parlobox {

namespace {

QWidget* makeWhiteBoardArea(Client& client, RoomWindows& windows) {
    return new UITabNavigator(client.whiteboard, windows.popups);
}

QWidget* makeShareScreenArea(Client&, RoomWindows&) {
    return new Placeholder("display", {});
}

QWidget* makeHandwriteArea(Client&, RoomWindows&) {
    return new Placeholder("pen", {});
}

QWidget* makePlayerArea(Client& client, RoomWindows& windows) {
    return new UIPlayer(client.player, client.core.model.view, windows.popups);
}

} // namespace

PanelStack::PanelStack(Client& client, RoomWindows& windows) {
    setObjectName("tabStack");
    // In the order of Panel.
    for (const auto make : {makeWhiteBoardArea, makeShareScreenArea, makeHandwriteArea, makePlayerArea})
        addWidget(make(client, windows));
    observe(this, client.core.model.view.panel, [this](parlobox::Panel panel) { setCurrentIndex(int(panel)); });
}

} // namespace parlobox
