/*
 * Ends or interrupts a stay, then picks the view that follows. Both kinds of exit close the
 * connections through disconnectAll(); what differs is the model's reconnectFlag. endStay() clears
 * it first and then forgets the room, while a disconnect notice or command leaves it alone, so the
 * connection chain may bring the room back. Calls from the user interface, bus events, a rejected
 * chat and the stay's own expel signal all meet here.
 */
#include "client/session/Exit.h"

#include "client/core/Core.h"
#include "client/session/ConnectionChain.h"
#include "client/session/Portal.h"

namespace parlobox {

namespace {

// Every reason but the two known ones gets the general rejection. A null reason does not come
// here, as onChatRejected() handles it.
const char* rejectionKey(const Text& reason) {
    if (reason == "error_room_maxUsers")
        return "ConnectCommand_ErrorRoomMaxUsers";
    if (reason == "error_room_locked")
        return "ConnectCommand_ErrorRoomLocked";
    return "ConnectCommand_ErrorConnectingReject";
}

} // namespace

Exit::Exit(Core& core, ConnectionChain& connections, Portal& portal)
    : m_core(core), m_connections(connections), m_portal(portal) {
    connect(&core.stay, &Stay::expel, this, &Exit::expel);
    connect(&connections, &ConnectionChain::chatRejected, this, &Exit::onChatRejected);
    core.bus.handle(DisconnectEvent::DISCONNECT_EVENT, this, &Exit::onDisconnectNotice);
    core.bus.addCommand(DisconnectEvent::DISCONNECT_EVENT, [this](const Value&) {
        disconnectAll();
        showConnectError();
    });
}

void Exit::leaveRoom() {
    endStay();
    emit portraitRequested();
    if (m_core.model.appData.upgradeIosFlag == 1)
        m_core.model.view.currentStateIndex = STATE_VIEW_LOGIN;
    else
        m_portal.showBackIe();
}

bool Exit::handleBackKey() {
    if (m_core.model.view.currentStateIndex() == STATE_VIEW_IE)
        return false;
    // Returns true at once, before the user has answered; the exit itself runs only from the
    // callback.
    emit m_core.notices.showYesAndNo(m_core.lang.getString("QMLiveClient_WhetherExitRoom"), [this] { exitRoom(); });
    return true;
}

void Exit::exitRoom() {
    if (m_core.model.roomInfo.exitToLoginFlag == 0) {
        exitClient();
        return;
    }
    endStay();
    m_core.model.view.currentStateIndex = STATE_VIEW_LOGIN;
    emit clearAccountAndPassword();
}

void Exit::exitClient() {
    endStay();
    emit quitRequested();
}

void Exit::expel(const QString& reason) {
    // The text can stem from this very field, when a rejection without a reason keeps the earlier
    // one, so a copy is assigned.
    m_core.model.connections.red5ConnectError = QString(reason);
    endStay();
    showConnectError();
}

void Exit::disconnectAll() {
    m_connections.red5Disconnect();
    m_connections.publishVideoDisconnect();
    m_connections.videoDisconnect();

    LiveRoom& live = m_core.model.live;
    live.shareScreenFlag = false;
    live.currentShareFile = nullptr;
    live.currentServerUser = nullptr;
    emit m_core.stay.disconnected();
    emit m_core.notices.closeWin();
}

// The order matters. The flag goes first so that the closing below does not lead to a
// reconnection, and reset() follows disconnectAll() because closing starts the retry timers that
// it stops. The room is forgotten last, so whoever listens to the end of the stay still finds it
// in the model.
void Exit::endStay() {
    m_core.model.connections.reconnectFlag = false;
    disconnectAll();
    m_connections.reset();
    m_core.stay.end();
    forgetRoom();
}

void Exit::forgetRoom() {
    QmliveModelLocator& model = m_core.model;
    LiveRoom& live = model.live;
    for (auto* user :
         {&live.currentMicUser, &live.currentShareScreenUser, &live.currentServerHandwrite, &live.currentMicHandwrite})
        *user = nullptr;
    live.userList.reset({});
    live.videoList.clear();
    live.wbControlEnabled = false;
    live.currentRoom = nullptr;
    model.view.panel = Panel::WhiteBoard;
    model.view.fullScreenFlag = false;

    // The user stays logged in, and the portal can take him straight to another room.
    if (const UserPtr self = live.currentUser()) {
        // The same User object goes on into the next room, so the microphone and video state of
        // this one has to be cleared by hand.
        self->onMic = 0;
        self->micNO = MAX_INT;
        self->videoFlag = 0;
        self->pollingTime = "";
        self->streamingSrc = "";
    }
}

void Exit::onDisconnectNotice(const DisconnectEvent& notice) {
    // Here the stay has to end: if this client reconnected, the two logins could keep pushing each
    // other out.
    if (notice.errorClass == "repeatLogin") {
        expel(m_core.lang.getString("DisconnectHandlerCommand_AccountRepeatLogin"));
        return;
    }
    disconnectAll();
    // The kick message shows its own reason.
    if (notice.errorClass != "killUser")
        showConnectError();
}

void Exit::onChatRejected(const Text& reason) {
    const QString& earlier = m_core.model.connections.red5ConnectError();
    expel(reason.isNull() ? earlier : m_core.lang.getString(rejectionKey(reason)));
    // Unlike the other exits, a rejection also drops the login. It comes after expel(), because
    // forgetRoom() still works on the current user.
    m_core.model.live.currentUser = nullptr;
}

void Exit::showConnectError() {
    m_core.model.view.currentStateIndex = STATE_VIEW_CONNECTERROR;
}

} // namespace parlobox
