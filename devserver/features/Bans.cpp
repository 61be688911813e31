// What a user may send and do: bans, the manager right, his own switches and a manager's remote control of them.

#include "devserver/core/Service.h"

#include <set>

namespace parlobox::devserver {

namespace {

struct Ban {
    const char* one;
    const char* all;
    const char* userFlag;
    const char* roomFlag;
};

constexpr Ban BANS[] = {
    {"limitVideoEvent", "limitAllVideoEvent", "limitVideoFlag", "limitAllVideoFlag"},
    {"limitAudioEvent", "limitAllAudioEvent", "limitAudioFlag", "limitAllAudioFlag"},
    {"limitMessageEvent", "limitAllMessageEvent", "limitMessageFlag", "limitAllMessageFlag"},
};

/// Sets `limit` in the record of the member named, who must rank below the sender. Null when that is refused.
Member* limitTarget(RoomMessage& message, const char* userFlag) {
    Member* target = message.target();
    if (!target || target->right() >= message.right())
        return nullptr;
    message.body.set("userID", target->id()).set("limit", flag(message["limit"]));
    target->user.set(userFlag, message["limit"]);
    return target;
}

void limitOne(const Ban& ban, RoomMessage& message) {
    if (limitTarget(message, ban.userFlag))
        message.broadcast();
}

void limitAll(const Ban& ban, RoomMessage& message) {
    message.body.set("limit", flag(message["limit"]));
    if (message.sender)
        message.body.set("userID", message.sender->id());
    message.room.record.set(ban.roomFlag, message["limit"]);
    for (Member& member : message.room.members())
        member.user.set(ban.userFlag, message["limit"]);
    message.broadcast();
}

void limitManage(RoomMessage& message) {
    Member* target = limitTarget(message, "limitManageFlag");
    if (!target)
        return;
    target->user.set("roomAdmin", message["limit"] == 1 ? 0 : 1);
    message.broadcast();
}

void announceSwitch(const char* userFlag, RoomMessage& message) {
    Member* target = message.target();
    if (!target || (message.sender && message.sender != target))
        return;
    adopt(target->user, message["user"], {userFlag, "hasCamera", "hasMic"});
    message.body.set("user", target->user);
    message.broadcast();
}

/// Commands go from a manager to their target, and reports from anyone back to a manager.
void forwardRemoteSetting(RoomMessage& message) {
    const Member* target = message.target();
    const bool isReport = message["settingCode"] == "setSetting" || message["settingCode"] == "setRemoteCamera";
    if (!target || !(isReport ? target->isManager() : message.right() >= Right::Manager))
        return;
    if (message.sender)
        message.body.set("settingUserID", message.sender->id());
    if (message["settingCode"] == "getRemoteCamera")
        message.body.set("userName", target->user["name"]);
    target->send(message.body);
}

/// A ban on everybody holds for latecomers too, and ends for those who were away when it was lifted.
class Bans final : public Feature {
public:
    void onJoin(Room& room, Member& member) override {
        for (const Ban& ban : BANS) {
            const bool leftUnderIt = room.state<LeftUnderBan>().erase({&ban, member.id()}) > 0;
            if (leftUnderIt || room.record[ban.roomFlag] == 1)
                member.user.set(ban.userFlag, room.record[ban.roomFlag]);
        }
    }

    void onLeave(Room& room, const Member& member) override {
        for (const Ban& ban : BANS) {
            if (room.record[ban.roomFlag] == 1)
                room.state<LeftUnderBan>().insert({&ban, member.id()});
        }
    }

private:
    using LeftUnderBan = std::set<std::pair<const Ban*, QString>>;
};

} // namespace

void addBans(Service& service) {
    ChatApplication& chat = service.chat;
    for (const Ban& ban : BANS) {
        chat.on(ban.one, Right::Manager, std::bind_front(limitOne, ban));
        chat.on(ban.all, Right::Manager, std::bind_front(limitAll, ban));
    }
    chat.on("limitManageEvent", Right::Host, limitManage);
    chat.on("publishVideoEvent", Right::User, std::bind_front(announceSwitch, "publishVideoFlag"));
    chat.on("publishAudioEvent", Right::User, std::bind_front(announceSwitch, "publishAudioFlag"));
    chat.on("remoteSettingEvent", Right::User, forwardRemoteSetting);
    chat.addFeature(std::make_unique<Bans>());
}

} // namespace parlobox::devserver
