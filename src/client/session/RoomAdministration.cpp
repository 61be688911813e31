/*
 * Carries out administration in two steps: a request or a confirmed question leads to a bus event,
 * and the handler for that event changes the model. The constructor ties the handlers to the bus.
 * Since only the handlers touch the room, a change made here and one made by another user take the
 * same path. Dissolving and kicking may end the own stay through Stay::expel.
 */
#include "client/session/RoomAdministration.h"

#include "client/core/Core.h"

namespace parlobox {

namespace {

/// The two chat rules exclude each other.
void setChatRule(Observable<double>& rule, Observable<double>& rival, double value) {
    // Only switching a rule on touches the other: setting approval to 1 clears admin-only chat,
    // while setting it to 0 leaves admin-only chat as it was.
    rule = value;
    if (value == 1)
        rival = 0;
}

} // namespace

RoomAdministration::RoomAdministration(Core& core) : m_core(core) {
    core.bus.handle(EditRoomEvent::EDIT_ROOM_EVENT, this, &RoomAdministration::onEdit);
    core.bus.handle(LockEvent::LOCK_EVENT, this, &RoomAdministration::onLock);
    core.bus.handle(DissolveEvent::DISSOLVE_EVENT, this, &RoomAdministration::onDissolve);
    core.bus.handle(KickEvent::KICK_EVENT, this, &RoomAdministration::onKick);
}

void RoomAdministration::httpEditRoom(const QString& editType, const QString& editData) {
    const Form params{{"roomID", m_core.model.launch.roomID()},
                      {"editType", editType},
                      {"editData", m_core.proxy.encodeChinese(editData)}};
    // The callback keeps the plain editData; only the form carries the encoded text, and the event
    // must not.
    const auto onReply = [this, editType, editData](const ProxyReply& reply) {
        // The event goes out only once the service has accepted the edit, so a refused edit leaves
        // the room unchanged.
        if (reply.succeeded())
            m_core.bus.dispatch(EditRoomEvent::EDIT_ROOM_EVENT, EditRoomEvent{editType, editData});
        // The service's message is shown after success and refusal alike, if it has one.
        if (const QString info = reply.root.cleanText("resultInfo"); !info.isEmpty())
            emit m_core.notices.toast(info);
    };
    m_core.proxy.call({.action = "editRoom", .params = params, .asUser = true}, m_core.stay.scope(), onReply);
}

void RoomAdministration::httpDissolveProxy(double lock, const QString& msg) {
    const Form params{{"roomID", m_core.model.room().id()}, {"msg", m_core.proxy.encodeChinese(msg)}};
    const auto onReply = [this, lock, msg](const ProxyReply& reply) {
        if (reply.succeeded())
            m_core.bus.dispatch(DissolveEvent::DISSOLVE_EVENT, DissolveEvent{lock, msg});
        else if (reply.answered())
            emit m_core.notices.toast(reply.resultInfo(), 3);
    };
    m_core.proxy.call({.action = "dissolveRoom", .params = params, .asUser = true, .busyCursor = true},
                      m_core.stay.scope(), onReply);
}

void RoomAdministration::kickHandle(const QString& userID) {
    emit m_core.notices.showYesAndNo(m_core.lang.getString("UIUserListItem_SureKickOut"), [this, userID] {
        // The event carries the own user type, from which onKick makes the title of the operator.
        m_core.bus.dispatch(KickEvent::KICK_EVENT, KickEvent{m_core.model.self().userType(), userID});
    });
}

void RoomAdministration::onEdit(const EditRoomEvent& event) {
    Room& room = m_core.model.room();
    // Converted up front for the three flag edits; the text edits ignore the number. An edit type
    // that matches no branch changes nothing.
    const double number = toNumber(event.editData.str());
    if (event.editType == "roomName")
        room.roomName = event.editData;
    else if (event.editType == "note")
        room.note = event.editData;
    else if (event.editType == "roomPassword")
        m_core.model.launch.roomPassword = event.editData;
    else if (event.editType == "onlyToAdminChatFlag")
        setChatRule(room.onlyToAdminChatFlag, room.approvalChatFlag, number);
    else if (event.editType == "approvalChatFlag")
        setChatRule(room.approvalChatFlag, room.onlyToAdminChatFlag, number);
    else if (event.editType == "allowFreeMicFlag")
        room.allowFreeMicFlag = number;
}

void RoomAdministration::onLock(const LockEvent& event) {
    m_core.model.room().lock = event.lock;
    // Any value but 1 is announced as an unlock.
    const char* key = event.lock == 1 ? "LockHandlerCommand_Lock" : "LockHandlerCommand_Unlock";
    emit m_core.notices.systemLine(m_core.getOperatorTitle(event.operatorType) + m_core.lang.getString(key));
}

void RoomAdministration::onDissolve(const DissolveEvent& event) {
    m_core.model.room().lock = event.lock;
    // Administrators stay in a dissolved room and see only the lock change; everyone else is sent
    // out, with a standard text when the message is empty.
    if (event.lock == 1 && !m_core.model.self().isAdmin())
        emit m_core.stay.expel(event.msg.isEmpty() ? m_core.lang.getString("UIRoom_MeetingEnd") : event.msg.str());
}

void RoomAdministration::onKick(const KickEvent& event) {
    QmliveModelLocator& model = m_core.model;
    if (event.userID.isEmpty())
        return;
    // When someone else is kicked, he only disappears from the list here.
    if (!model.isSelf(event.userID)) {
        model.live.userList.remove(model.live.userList.find(event.userID));
        return;
    }
    // Being kicked oneself is recorded under a name specific to the room, with the time in
    // milliseconds, before the stay ends.
    m_core.stores.setLocalShareObj(model.config.kickLocalSOName(model.launch.roomID()),
                                   {{"userID", event.userID}, {"time", m_core.clock.now().toMSecsSinceEpoch()}});
    emit m_core.stay.expel(
        m_core.lang.getStrings("KickHandlerCommand_KickOut", m_core.getOperatorTitle(event.operatorType)));
}

} // namespace parlobox
