/*
 * Turns menu entries into a panel change, a signal or the polling window. Rights are read from the
 * own user at each use, so a changed role counts at once; asking the room and polling rest on two
 * separate tests.
 */
#include "client/session/AppMenu.h"

#include "client/core/QmliveModelLocator.h"
#include "client/wall/Polling.h"

namespace parlobox {

AppMenu::AppMenu(QmliveModelLocator& model, Polling& polling) : m_model(model), m_polling(polling) {}

// togglePanel() builds on this, so from any panel but the player it leads to the player.
bool AppMenu::showsPlayer() const {
    return m_model.view.panel() == Panel::Player;
}

bool AppMenu::mayAskTheRoom() const {
    return m_model.self().roomAdmin() == 1;
}

bool AppMenu::mayPoll() const {
    return m_model.self().isServer();
}

void AppMenu::showWhiteBoard() {
    m_model.view.panel = Panel::WhiteBoard;
}

void AppMenu::showMutimedia() {
    m_model.view.panel = Panel::Player;
}

void AppMenu::showVote() {
    if (mayAskTheRoom())
        emit voteRequested();
}

void AppMenu::showRollcallWin() {
    if (mayAskTheRoom())
        emit rollcallRequested();
}

void AppMenu::showPollingWin() {
    if (mayPoll())
        m_polling.show();
}

} // namespace parlobox
