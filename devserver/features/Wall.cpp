// Who is on the Discuss or Venue wall: hug and hold, whole walls, drags, polling, layouts and the room's mode.

#include "devserver/core/Service.h"
#include "devserver/features/Seats.h"

#include <algorithm>

namespace parlobox::devserver {

namespace {

struct WallMode {
    int roomMode;
    const char* up;
    const char* down;
    const char* wholeWall;
    const char* changeLayout;
    QStringList layouts;
};

const WallMode WALL_MODES[] = {
    {1, "hugUpVideoEvent", "hugDownVideoEvent", "hugVideosEvent", "changeLayoutEvent", {"1", "4", "6", "9", "16"}},
    {2,
     "holdUpVideoEvent",
     "holdDownVideoEvent",
     "holdVideosEvent",
     "changeVideosLayoutEvent",
     {"1", "2", "4", "6", "8", "9", "12", "15", "16", "20", "25", "45"}},
};

Seat seatOf(const Value& user) {
    const QString pollingTime = user["pollingTime"].toString();
    return {user["id"].toString(), pollingTime.isEmpty() ? Seat::HELD : pollingTime, user["videoIndex"].toInt()};
}

void broadcastWall(RoomMessage& message) {
    message.body.set("users", Seats(message.room).records());
    message.broadcast();
}

void putUp(RoomMessage& message) {
    Room& room = message.room;
    const QString id = message["user"]["id"].toString();
    const bool openToAll = room.record["autoMic"] == 1 && room.settings["limitQueueMicFlag"].toNumber() != 1;
    const bool allowed = message.right() >= Right::Manager || (openToAll && ownerOf(room, id) == message.sender);
    Seats seats(room);
    if (!allowed || !seats.add({id}))
        return;
    message.body.set("user", seats.record(id));
    message.broadcast();
}

void takeDown(RoomMessage& message) {
    const QString id = message["userID"].toString();
    const Member* owner = ownerOf(message.room, id);
    if (!owner || !message.mayActFor(*owner))
        return;
    Seats(message.room).remove(id);
    message.broadcast();
}

void replaceWall(RoomMessage& message) {
    Seats seats(message.room);
    seats.takeAll();
    for (const Value& user : message["users"].items())
        seats.add(seatOf(user));
    broadcastWall(message);
}

/// `dragUser` goes to the cell of `targetUser`, or else to `targetNum`; whoever sat there takes the cell he left.
void drag(RoomMessage& message) {
    Seats seats(message.room);
    const Seat* dragged = seats.find(message["dragUser"]["id"].toString());
    const Seat* named = seats.find(message["targetUser"]["id"].toString());
    const int slot = named ? named->slot : message["targetNum"].toInt();
    if (!dragged || slot == dragged->slot || slot < 1 || slot > seats.capacity())
        return;
    Seat mover = *dragged;
    Seat displaced = seats.at(slot) ? *seats.at(slot) : Seat{};
    displaced.slot = std::exchange(mover.slot, slot);
    for (const Seat& seat : {mover, displaced})
        seats.remove(seat.id);
    for (const Seat& seat : {mover, displaced})
        seats.add(seat);
    message.body.set("dragUser", seats.record(mover.id)).set("targetUser", seats.record(displaced.id));
    message.body.set("dragNum", displaced.slot).set("targetNum", slot);
    message.broadcast();
}

/// Numbers the seats anew from 1, in their order. Where the grid is too small, polled users leave before held ones.
void renumber(Room& room, std::vector<Seat> former) {
    Seats seats(room);
    while (std::ssize(former) > seats.capacity()) {
        const auto polled = std::find_if_not(former.rbegin(), former.rend(), std::mem_fn(&Seat::isHeld));
        former.erase(std::prev(polled == former.rend() ? former.end() : polled.base()));
    }
    for (const Seat& seat : former)
        seats.add({seat.id, seat.pollingTime});
}

/// Stores the layout that the message asks for. For one that the wall does not have, the present one is sent back.
void adoptLayout(RoomMessage& message) {
    Object& record = message.room.record;
    for (const WallMode& mode : WALL_MODES) {
        if (record["roomMode"] != mode.roomMode)
            continue;
        const char* field = layoutField(mode.roomMode);
        if (const QString layout = message["layout"].toString(); mode.layouts.contains(layout))
            record.set(field, layout);
        message.body.set("layout", record[field]);
    }
}

void changeLayout(RoomMessage& message) {
    adoptLayout(message);
    renumber(message.room, Seats(message.room).takeAll());
    broadcastWall(message);
}

/// Whoever is seen before a change of mode stays in sight: from the Train mode, the host and the speaker.
std::vector<Seat> takeStage(Room& room) {
    std::vector<Seat> shown = Seats(room).takeAll();
    if (layoutField(room.record["roomMode"]))
        return shown;
    if (const Member* host = room.host())
        shown.push_back({host->id()});
    for (const Member& member : room.members()) {
        if (member.user["onMic"] == 2)
            shown.push_back({member.id()});
    }
    return shown;
}

void changeMode(ChatApplication& chat, RoomMessage& message) {
    Room& room = message.room;
    const int asked = message["roomMode"].toInt();
    const int roomMode = layoutField(asked) ? asked : 0;
    std::vector<Seat> shown = takeStage(room);
    room.record.set("roomMode", roomMode);
    message.body.set("roomMode", roomMode);
    adoptLayout(message);
    chat.notify(&Feature::onModeChange, room);
    renumber(room, std::move(shown));
    broadcastWall(message);
}

void startPolling(RoomMessage& message) {
    adopt(message.room.record, message.body, {"pollingLength"});
    message.room.record.set("pollingFlag", 1);
    message.body.set("pollingLength", message.room.record["pollingLength"]);
    message.broadcast();
}

/// The picks fill the free cells, and then replace the polled users who have been shown longest.
void rotate(RoomMessage& message) {
    Seats seats(message.room);
    if (seats.capacity() == 0 || message.room.record["pollingFlag"] != 1)
        return;
    std::vector<Seat> due = seats.all();
    std::erase_if(due, std::mem_fn(&Seat::isHeld));
    std::ranges::stable_sort(due, {}, [](const Seat& seat) { return toNumber(seat.pollingTime); });
    auto next = due.begin();
    for (const Value& user : message["users"].items()) {
        const Seat pick{user["id"].toString(), seatOf(user).pollingTime};
        if (seats.find(pick.id) || !message.room.member(pick.id))
            continue;
        if (std::ssize(seats.all()) == seats.capacity() && next != due.end())
            seats.remove(next++->id);
        seats.add(pick);
    }
    broadcastWall(message);
}

void endPolling(Room& room) {
    room.record.set("pollingFlag", 0);
    Seats seats(room);
    for (const Seat& seat : seats.takeAll()) {
        if (seat.isHeld())
            seats.add(seat);
    }
    room.broadcast({{"red5Type", "endPollingEvent"}});
}

class Wall final : public Feature {
public:
    void addToSnapshot(Room& room, const Member&, Object& snapshot) override {
        snapshot.set("roomVideoList", Seats(room).records());
    }

    void onLeave(Room& room, const Member& member) override {
        // Adding refuses those who are not in the room: the leaver and his further cameras.
        Seats seats(room);
        for (const Seat& seat : seats.takeAll())
            seats.add(seat);
        // Only the host's client moves the rotation on; without it the polled users would stay on camera for good.
        if (member.isHost() && room.record["pollingFlag"] == 1)
            endPolling(room);
    }
};

} // namespace

void addWall(Service& service) {
    ChatApplication& chat = service.chat;
    for (const WallMode& mode : WALL_MODES) {
        const auto onlyInMode = [&mode](void (*handler)(RoomMessage&)) {
            return [&mode, handler](RoomMessage& message) {
                if (message.room.record["roomMode"] == mode.roomMode)
                    handler(message);
            };
        };
        chat.on(mode.up, Right::User, onlyInMode(putUp));
        chat.on(mode.down, Right::User, onlyInMode(takeDown));
        chat.on(mode.wholeWall, Right::Manager, onlyInMode(replaceWall));
        chat.on(mode.changeLayout, Right::Manager, onlyInMode(changeLayout));
    }
    chat.on("dragVideoEvent", Right::Manager, drag);
    chat.on("changeModeEvent", Right::Manager, [&](RoomMessage& message) { changeMode(chat, message); });
    chat.on("startPollingEvent", Right::Host, startPolling);
    chat.on("pollingEvent", Right::Host, rotate);
    chat.on("endPollingEvent", Right::Host, [](RoomMessage& message) { endPolling(message.room); });
    chat.addFeature(std::make_unique<Wall>());
}

} // namespace parlobox::devserver
