/*
 * Copies a snapshot into the shared model: the video list, the room and own rights, the people on
 * show, the shared file and last the user list. Parts that are missing are treated differently: an
 * absent room or user record leaves the old values, while an absent person or file clears the
 * entry.
 */
#include "client/session/RoomSnapshot.h"

#include "client/core/Core.h"
#include "client/core/StringUtil.h"

namespace parlobox {

namespace {

void takeRoom(LiveRoom& live, const Value& record) {
    const RoomPtr room = Room::parseObject(record);
    live.bufferTime = room->bufferTime();
    // Once on, this mode stays on: a later room record can switch it on but not off.
    live.cbBandwidthMode = live.cbBandwidthMode() || room->bandwidthMode() == 1;
    live.videosTile = toInt(room->videosTile());
    live.currentRoom = room;
}

void takeOwnRights(User& self, const Value& record) {
    self.roomAdmin = record["roomAdmin"].toInt();
    self.limitManageFlag = record["limitManageFlag"].toInt();
    self.limitVideoFlag = record["limitVideoFlag"].toInt();
    self.limitAudioFlag = record["limitAudioFlag"].toInt();
    self.limitMessageFlag = record["limitMessageFlag"].toInt();
    self.clientID = record["clientID"].toText();
    self.videoID = record["videoID"].toText();
}

void takeWhoIsShown(QmliveModelLocator& model, const Value& snapshot) {
    LiveRoom& live = model.live;
    live.currentShareScreenUser = User::parsePresent(snapshot["shareScreenUser"]);
    // The flag says whether the own user is the one sharing, so it must follow the line above.
    live.shareScreenFlag = model.isSelf(live.currentShareScreenUser());
    live.currentServerHandwrite = User::parsePresent(snapshot["serverHandwrite"]);
    live.currentMicHandwrite = User::parsePresent(snapshot["micHandwrite"]);

    const UserPtr host = User::parsePresent(snapshot["serverUser"]);
    // A host's own client keeps its current host entry when the snapshot names one. A snapshot
    // without a host clears the entry for everyone, the host included.
    if (!host || !model.self().isServer())
        live.currentServerUser = host;
    live.currentMicUser = User::parsePresent(snapshot["onMicUser"]);
}

Users usersOf(const Value& list) {
    Users users;
    assign(users, list);
    return users;
}

} // namespace

void applySnapshot(Core& core, const Value& snapshot) {
    QmliveModelLocator& model = core.model;
    LiveRoom& live = model.live;
    live.videoList = usersOf(snapshot["roomVideoList"]);
    // The own rights depend on this test too: without a room ID, a user record in the snapshot is
    // not read.
    if (!snapshot["room"].isAbsent() && snapshot["room"]["id"] != "") {
        takeRoom(live, snapshot["room"]);
        if (!snapshot["user"].isAbsent())
            takeOwnRights(model.self(), snapshot["user"]);
    }
    takeWhoIsShown(model, snapshot);

    const Value& file = snapshot["currentShareFile"];
    // A file record without an ID means that nothing is being shared.
    live.currentShareFile = file["id"].toText().isEmpty() ? nullptr : ShareFile::parseObject(file);
    live.userList.reset(usersOf(snapshot["roomUserList"]));
}

double endRoomTimingOf(const Value& message) {
    return toNumber(replaceNull(message["endRoomTiming"].toString()));
}

} // namespace parlobox
