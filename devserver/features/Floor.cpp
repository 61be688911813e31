// The Train mode's floor and the queue for it. Both are read from the members' records: `onMic` is 1 for those who
// wait, in the order of `micNO`, and 2 for the speaker.

#include "devserver/core/Service.h"

namespace parlobox::devserver {

namespace {

enum OnMic { NONE, QUEUED, SPEAKING };

void setPlace(Member& member, OnMic onMic, int micNO = NOT_QUEUED) {
    member.user.set("onMic", int(onMic)).set("micNO", micNO);
}

bool is(const Value& user, OnMic onMic) {
    return user["onMic"].toNumber() == int(onMic);
}

Member* firstWho(Room& room, OnMic onMic) {
    Member* first = nullptr;
    for (Member& member : room.members()) {
        if (is(member.user, onMic) && (!first || member.user["micNO"].toInt() < first->user["micNO"].toInt()))
            first = &member;
    }
    return first;
}

/// The member that the message names, if there is a floor for him and the sender may act for him.
Member* candidateOf(const RoomMessage& message) {
    Member* member = message.target();
    const bool eligible = member && member->right() < Right::Host && message.room.record["roomMode"] == 0;
    return eligible && message.mayActFor(*member) ? member : nullptr;
}

void queue(RoomMessage& message) {
    Member* member = candidateOf(message);
    Room& room = message.room;
    if (!member || is(member->user, SPEAKING) || room.settings["limitQueueMicFlag"].toNumber() == 1)
        return;
    if (!is(member->user, QUEUED)) {
        const int micNO = room.record["roomMicNO"].toInt() + 1;
        room.record.set("roomMicNO", micNO);
        setPlace(*member, QUEUED, micNO);
    }
    message.body.set("user", member->user);
    message.broadcast();
}

/// Whether the sender may give this member the floor now.
bool mayGrant(const RoomMessage& message, const Member& member) {
    Room& room = message.room;
    if (message.sender != &member || is(member.user, SPEAKING))
        return true;
    // Clients ask by themselves, a manager's too: each one in the queue for a free floor, and the speaker again after
    // a snapshot. Such a request may be out of date, and must not pass for a manager's decision.
    if (is(message["user"], QUEUED) && room.record["autoMic"] != 0)
        return !firstWho(room, SPEAKING) && firstWho(room, QUEUED) == &member;
    return member.isManager() && !is(message["user"], SPEAKING);
}

class Floor final : public Feature {
public:
    explicit Floor(ChatApplication& chat) : m_chat(chat) {
        chat.on("queueMicEvent", Right::User, queue);
        chat.on("onMicUpEvent", Right::User, [this](RoomMessage& message) { give(message); });
        chat.on("onMicDownEvent", Right::User, [this](RoomMessage& message) {
            if (Member* member = message.target(); member && message.mayActFor(*member))
                take(message.room, *member);
        });
    }

    void addToSnapshot(Room& room, const Member&, Object& snapshot) override {
        const Member* speaker = firstWho(room, SPEAKING);
        snapshot.set("onMicUser", speaker ? Value(speaker->user) : Value(nullptr));
    }

    void onModeChange(Room& room) override {
        for (Member& member : room.members())
            setPlace(member, NONE);
    }

private:
    void give(RoomMessage& message) {
        Member* member = candidateOf(message);
        if (!member || !mayGrant(message, *member))
            return;
        if (Member* speaker = firstWho(message.room, SPEAKING); speaker && speaker != member)
            take(message.room, *speaker);
        setPlace(*member, SPEAKING);
        message.room.broadcast({{"red5Type", "onMicUpEvent"}, {"onMicUser", member->user}});
    }

    /// Also answered for a member who held nothing, since his client may believe otherwise.
    void take(Room& room, Member& member) {
        const bool spoke = is(member.user, SPEAKING);
        setPlace(member, NONE);
        room.broadcast({{"red5Type", "onMicDownEvent"}, {"userID", member.id()}});
        if (spoke)
            m_chat.notify(&Feature::onFloorLost, room, member);
    }

    ChatApplication& m_chat;
};

} // namespace

void addFloor(Service& service) {
    service.chat.addFeature(std::make_unique<Floor>(service.chat));
}

} // namespace parlobox::devserver
