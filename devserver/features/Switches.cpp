// The room's switches and the host's mirrored operations: stored for the next snapshot, and passed on.

#include "devserver/core/Service.h"

namespace parlobox::devserver {

namespace {

// One message type, the right it takes, and the fields it may change. A row in SWITCHES is all
// that a plain switch needs: addSwitches binds each row to setSwitch.
struct Switch {
    const char* type;
    Right right;
    /// Named alike in the message and the room.
    std::vector<const char*> fields;
};

const Switch SWITCHES[] = {
    {"autoMicEvent", Right::Manager, {"autoMic"}},   {"listenEvent", Right::Manager, {"listenFlag", "listenTime"}},
    {"bufferEvent", Right::Manager, {"bufferTime"}}, {"dibblingEvent", Right::Manager, {"dibbling"}},
    {"callEvent", Right::Manager, {"callFlag"}},     {"monitorEvent", Right::Host, {"monitoringFlag"}},
    {"synchEvent", Right::Host, {"synch"}},
};

// Each field is written back from the room's record after the adoption, so the broadcast carries
// what the room now holds and not simply what the sender wrote.
void setSwitch(const Switch& which, RoomMessage& message) {
    for (const char* field : which.fields) {
        adopt(message.room.record, message.body, {field});
        message.body.set(field, message.room.record[field]);
    }
    message.broadcast();
}

void controlVideo(RoomMessage& message) {
    message.body.set("videoFlag", flag(message["videoFlag"]));
    // Set in the body before it is stored, so that the record and the broadcast agree. Any
    // controlType but "hw", even a missing one, lands in ssVideoFlag.
    message.room.record.set(message["controlType"] == "hw" ? "hwVideoFlag" : "ssVideoFlag", message["videoFlag"]);
    message.broadcast();
}

void sendCall(RoomMessage& message) {
    const Member* called = message.room.member(message["callID"].toString());
    // The call goes to one member, not to the room. A message without a sender passes even while
    // callFlag is off.
    if (!called || (message.sender && message.room.record["callFlag"] != 1))
        return;
    if (message.sender)
        message.body.set("sendID", message.sender->id()).set("sendName", message.sender->user["name"]);
    called->send(message.body);
}

void mirror(RoomMessage& message) {
    Object& record = message.room.record;
    const QString code = message["operateCode"].toString();
    // Only codes that begin with "select" are kept as the current navigator; the others are passed
    // on without a trace in it.
    if (code.startsWith("select"))
        record.set("currentNavigator", code);
    adopt(record, message["operateObj"], {"wbScale", "ssScale", "videosTile", "switchVideoFlag"});
    if (message.sender)
        message.body.set("operateUserID", message.sender->id());
    message.broadcast();
}

} // namespace

void addSwitches(Service& service) {
    ChatApplication& chat = service.chat;
    // The handlers keep a reference to their row, which holds because SWITCHES is static.
    for (const Switch& which : SWITCHES)
        chat.on(which.type, which.right, std::bind_front(setSwitch, std::cref(which)));
    chat.on("controlVideoEvent", Right::Manager, controlVideo);
    chat.on("sendCallEvent", Right::User, sendCall);
    chat.on("synchOperateEvent", Right::Host, mirror);
}

} // namespace parlobox::devserver
