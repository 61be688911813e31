/*
 * Keeps the user list, the current host and the current speaker in step with the join and leave
 * messages of the room. A join may first update the room's settings, then replaces the user's
 * rows, and only afterwards reaches the wall and the stage. A user is known by his id and each of
 * his connections by its client id, so a leave message for an old connection does not remove a
 * user who is back on a new one.
 */
#include "client/session/Presence.h"

#include "client/core/Core.h"
#include "client/session/Features.h"
#include "client/session/RoomEvents.h"
#include "client/session/RoomSnapshot.h"
#include "client/session/RoomTimers.h"
#include "client/stage/Stage.h"
#include "client/wall/Wall.h"

namespace parlobox {

namespace {

// Compares ids, not objects, as each message is parsed into a new user. With nobody held the
// answer is false.
bool isSame(const UserPtr& held, const User& user) {
    return held && held->id() == user.id();
}

} // namespace

Presence::Presence(Core& core, const Features& features, RoomTimers& timers)
    : m_core(core), m_features(features), m_timers(timers) {
    core.bus.handle(ONLINE_NOTIFY_EVENT, this, &Presence::onJoin);
    core.bus.handle(LEAVE_NOTIFY_EVENT, this, &Presence::onLeave);
}

void Presence::onJoin(const Value& message) {
    const UserPtr joiner = User::parsePresent(message["user"]);
    if (!joiner)
        return;
    if (!joiner->isUser())
        takeRoomValues(message);
    // Administrators come and go unseen. The room is gone if the new end time has already passed.
    const QmliveModelLocator& model = m_core.model;
    // Tested only after the room values are taken, so an administrator's message still updates the
    // room although he is not listed.
    if (joiner->isAdmin() || !model.live.currentRoom())
        return;

    list(*joiner);
    if (model.self().isServer() && !model.settings.shieldEnterSoundFlag() && !model.isSelf(joiner))
        emit m_core.notices.loadSound(model.config.ringUrl);
    refreshHostAndSpeaker(joiner);
    m_features.wall.userJoined(joiner);
    m_features.stage.picker.addUser(joiner);
}

void Presence::takeRoomValues(const Value& message) {
    Room& room = m_core.model.room();
    // A value the message lacks keeps its present setting.
    const auto take = [&](const char* name, auto& field) {
        if (!message[name].isUndefined())
            assign(field, message[name]);
    };
    take("note", room.note);
    take("roomMaxUsers", room.roomMaxUsers);
    take("discussFlag", room.discussFlag);
    take("videosFlag", room.videosFlag);
    take("dibbling", room.dibbling);
    take("callFlag", room.callFlag);
    take("downloadFlag", room.downloadFlag);
    take("saveChatFlag", room.saveChatFlag);

    const Text endRoomTime = room.endRoomTime();
    take("endRoomTime", room.endRoomTime);
    // The timing is set up again only when the end time really changed; a message that repeats it
    // leaves the timers alone.
    if (room.endRoomTime() != endRoomTime)
        m_timers.endRoomInterval(endRoomTimingOf(message));
}

void Presence::list(const User& joiner) {
    UserList& userList = m_core.model.live.userList;
    // Removing the old rows first makes a rejoin replace the user: if he was listed with client 5
    // and returns as 9, only 9 remains.
    for (const auto& row : userList.findAll(joiner.id()))
        userList.remove(row);
    if (m_core.model.isSelf(joiner.id()))
        m_core.model.self().clientID = joiner.clientID();
    userList.add(joiner);
}

// Host and speaker are held as objects, so after a rejoin they would still carry the old client
// id, which onLeave() compares. A joining host is taken over by everybody but a host; the other
// replacements happen only in ROOM_MODE_0 and for the same id.
void Presence::refreshHostAndSpeaker(const UserPtr& joiner) {
    const QmliveModelLocator& model = m_core.model;
    LiveRoom& live = m_core.model.live;
    const bool isTrain = model.room().roomMode() == ROOM_MODE_0;
    if ((joiner->isServer() && !model.self().isServer()) || (isTrain && isSame(live.currentServerUser(), *joiner)))
        live.currentServerUser = joiner;
    if (isTrain && isSame(live.currentMicUser(), *joiner))
        live.currentMicUser = joiner;
}

void Presence::onLeave(const Value& message) {
    const UserPtr leaver = User::parsePresent(message["user"]);
    if (!leaver || m_core.model.isSelf(leaver))
        return;
    const bool isStillPresent = unlist(*leaver);

    LiveRoom& live = m_core.model.live;
    if (leaver->isServer()) {
        m_core.model.room().synch = 0;
        // If the host has already rejoined as client 9, a late leave message for client 5 must not
        // clear him.
        if (live.currentServerUser() && live.currentServerUser()->clientID() == leaver->clientID())
            live.currentServerUser = nullptr;
    }
    // The speaker's place and the wall are given up only with the user's last connection, whereas
    // the stage is told of each leave.
    if (!isStillPresent) {
        if (leaver->isUser() && isSame(live.currentMicUser(), *leaver))
            live.currentMicUser = nullptr;
        m_features.wall.userLeft(leaver->id());
    }
    m_features.stage.userLeft(leaver->id());
}

// With rows for clients 5 and 9, the leave of 5 removes that row and returns true; the leave of 9
// then returns false. A user who was not listed also gives false.
bool Presence::unlist(const User& leaver) {
    UserList& userList = m_core.model.live.userList;
    bool isStillPresent = false;
    for (const auto& row : userList.findAll(leaver.id())) {
        if (row->clientID() == leaver.clientID())
            userList.remove(row);
        else
            isStillPresent = true;
    }
    return isStillPresent;
}

} // namespace parlobox
