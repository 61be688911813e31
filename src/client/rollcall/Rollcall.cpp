/*
 * Follows a roll call through the server's messages and keeps the state that the windows share.
 * The start records the starter in the room and opens the sign-in window, the end delivers the
 * totals, and the save message brings the file name. The end of a roll call leads to the request
 * for its file only while the manager's window is open.
 */
#include "client/rollcall/Rollcall.h"

#include "client/core/Core.h"

namespace parlobox {

// The info window receives this object while it is still being built, so its constructor may only
// store the reference.
Rollcall::Rollcall(Core& core) : uiRollcallInfoWin(core, *this), uiRollcallWin(core), m_core(core) {
    core.bus.handle(RollcallEvent::SEND_ROLLCALL_EVENT, this, &Rollcall::onSendRollcall);
    core.bus.handle(RollcallEvent::END_ROLLCALL_EVENT, this, &Rollcall::onEndRollcall);
    core.bus.handle(RollcallEvent::SAVE_ROLLCALL_EVENT, this, &Rollcall::onSaveRollcall);
    // Another user's sign-in changes nothing here.
    core.bus.handle(RollcallEvent::ROLLCALL_EVENT, [](const Value&) {});
    connect(&core.stay, &Stay::ended, this, &Rollcall::forget);
}

void Rollcall::showRollcallWin() {
    if (m_core.model.self().roomAdmin() == 1)
        uiRollcallInfoWin.show();
}

void Rollcall::onSendRollcall(const RollcallEvent& message) {
    rollcallFileName = QString();
    Room& room = m_core.model.room();
    room.rollcallID = message.sendUserID;
    room.rollcallName = message.sendUserName;
    if (m_core.model.self().isUser())
        uiRollcallWin.show(message.sendUserID, message.countdown);
    emit m_core.notices.systemLine(
        m_core.lang.getStrings("RollcallHandlerCommand_SendSignTime", message.sendUserName, message.sendSignTime));
}

void Rollcall::onEndRollcall(const Value& message) {
    uiRollcallWin.close();
    Room& room = m_core.model.room();
    // The starter has to be compared before the room's fields are cleared below. The totals are
    // set first because createRollcall() reads them for its result line.
    if (room.rollcallID() == message["sendUserID"].toText()) {
        rollcallTotal = message["rollcallTotal"].toInt();
        rollcallSignTotal = message["rollcallSignTotal"].toInt();
        if (uiRollcallInfoWin.open())
            uiRollcallInfoWin.createRollcall();
    } else {
        // The end belongs to somebody other than the recorded starter, so the window closes
        // without sending an end of its own.
        uiRollcallInfoWin.close(false);
    }
    room.rollcallID = "";
    room.rollcallName = "";
}

void Rollcall::onSaveRollcall(const RollcallEvent& message) {
    rollcallFileName = message.fileName.str();
    Room& room = m_core.model.room();
    room.rollcallID = "";
    room.rollcallName = "";
}

void Rollcall::forget() {
    uiRollcallWin.close();
    // Whatever ran is over with the stay: nothing is sent to a room that is gone.
    uiRollcallInfoWin.close(false);
    rollcallFlag = false;
    rollcallFileName = QString();
    rollcallTotal = 0;
    rollcallSignTotal = 0;
}

} // namespace parlobox
