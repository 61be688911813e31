// Who may be in a room, and the room's own settings: lock, dissolve, kick, edits, proxy updates and line switches.

#include "devserver/core/Service.h"

#include <vector>

namespace parlobox::devserver {

namespace {

void lock(RoomMessage& message) {
    message.body.set("lock", flag(message["lock"]));
    message.room.record.set("lock", message["lock"]);
    message.broadcast();
}

void dissolve(ChatApplication& chat, RoomMessage& message) {
    lock(message);
    if (message["lock"] != 1)
        return;
    // All connections close first, so that nobody who is on the way out hears of the others leaving.
    std::vector<Member*> leavers;
    for (Member& member : message.room.members()) {
        if (!member.isAdmin()) {
            member.peer->close();
            leavers.push_back(&member);
        }
    }
    for (Member* leaver : leavers)
        chat.putOut(message.room, *leaver);
}

/// The kicked client locks itself for `kickTime` minutes, and another client, or one that ignores its lock, is kept
/// out here for as long.
void kick(Service& service, RoomMessage& message) {
    Member* target = message.target();
    if (!target || target->right() >= message.right())
        return;
    message.body.set("userID", target->id());
    message.broadcast();
    const double minutes = Value(service.webConfigValue("kickTime")).toNumber();
    if (minutes > 0)
        message.room.keepOut(target->id(), service.clock.now().addMSecs(qint64(minutes * 60'000)));
    service.chat.putOut(message.room, *target, "killUser");
}

void setChatRule(Room& room, const QString& rule, const QString& rival, int value) {
    room.record.set(rule, value);
    if (value == 1)
        room.record.set(rival, 0);
}

/// False for a setting that cannot be edited.
bool edit(Room& room, const QString& type, const QString& data) {
    if (type == "roomName" || type == "note")
        room.record.set(type, data);
    else if (type == "roomPassword")
        room.password = data;
    else if (type == "onlyToAdminChatFlag")
        setChatRule(room, type, "approvalChatFlag", flag(data));
    else if (type == "approvalChatFlag")
        setChatRule(room, type, "onlyToAdminChatFlag", flag(data));
    else if (type == "allowFreeMicFlag")
        room.record.set(type, flag(data));
    else
        return false;
    return true;
}

Object recordEdit(const ProxyCall& call) {
    if (!edit(*call.room, call.value("editType"), call.text("editData")))
        return call.refusal("This setting cannot be changed.", "此设置无法修改。");
    return ProxyCall::success();
}

void announceEdit(RoomMessage& message) {
    if (edit(message.room, message["editType"].toString(), message["editData"].toString()))
        message.broadcast();
}

void updateProxy(RoomMessage& message) {
    Object& record = message.room.record;
    adopt(record, message["room"], {"note", "roomMaxUsers", "rtmptVideo", "rtmptChat"});
    message.body.set("room", pick(record, {"id", "note", "roomMaxUsers", "rtmptVideo", "rtmptChat"}));
    message.broadcast();
}

/// The label that clients work out for themselves, so that a later snapshot agrees with them.
QString relabelled(const QString& netType, const QString& rtmp) {
    const QString host = rtmp.section("//", 1).section(':', 0, -2);
    return netType.left(netType.indexOf('-') + 1) + (host.size() < 10 ? host : host.left(4) + '*' + host.right(6));
}

void switchLine(RoomMessage& message) {
    const QString rtmp = message["rtmp"].toString();
    Object& record = message.room.record;
    if (record["rtmptVideo"].toString().contains('@'))
        record.set("rtmptVideo", rtmp);
    else if (Member* target = message.target())
        target->user.set("netType", relabelled(target->user["netType"].toString(), rtmp));
    message.broadcast();
}

} // namespace

void addMembership(Service& service) {
    ChatApplication& chat = service.chat;
    chat.on("lockEvent", Right::Manager, lock);
    chat.on("dissolveEvent", Right::Manager, [&](RoomMessage& message) { dissolve(chat, message); });
    chat.on("kickEvent", Right::Manager, [&](RoomMessage& message) { kick(service, message); });
    chat.on("editRoomEvent", Right::Manager, announceEdit);
    chat.on("switchLineEvent", Right::Manager, switchLine);
    chat.on("updateRoomProxyEvent", Right::Server, updateProxy);

    service.proxy.onRoom("editRoom", Right::Manager, recordEdit);
    // The request only asks for leave; whether the room closes or opens is in the message that follows.
    service.proxy.onRoom("dissolveRoom", Right::Manager, [](const ProxyCall&) { return ProxyCall::success(); });
}

} // namespace parlobox::devserver
