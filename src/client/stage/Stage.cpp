#include "client/stage/Stage.h"

#include "client/streams/Streams.h"
#include "client/wall/Wall.h"

namespace parlobox {

Stage::Stage(Core& core, Streams& streams, Wall& wall)
    : context{core, streams, wall},
      floor(context),
      discuss(context, SeatingKind::discuss()),
      venue(context, SeatingKind::venue()),
      picker(context, floor, {&discuss, &venue}),
      listening(context),
      arrangement(context, floor, picker),
      userFlags(context),
      m_hugVideoHandler(context, discuss, floor, picker),
      m_holdVideoHandler(context, venue, floor, picker),
      m_roomSwitches(context),
      m_remoteSettingHandler(context) {}

bool Stage::micButtonActs() const {
    const User& self = context.self();
    const Room& room = context.room();
    const double limitQueueMicFlag = context.core.model.roomInfo.limitQueueMicFlag;
    if (room.roomMode() == ROOM_MODE_0)
        return self.isUser() && limitQueueMicFlag != 1;
    if (self.isAdmin() || room.pollingFlag() == 1)
        return false;
    return self.isServer() || (limitQueueMicFlag == 0 && room.autoMic() == 1);
}

void Stage::pressMicButton() {
    if (!micButtonActs())
        return;
    if (context.room().roomMode() != ROOM_MODE_0)
        discuss.queueVideoMic();
    else if (context.self().onMic() == 0)
        floor.queueMic();
    else
        floor.downMic(context.self().id());
}

bool Stage::venueButtonActs() const {
    return context.self().isServer() ||
           (context.room().autoMic() == 1 && context.core.model.roomInfo.limitQueueMicFlag != 1);
}

void Stage::pressVenueButton() {
    if (venueButtonActs())
        venue.queueVideoMic();
}

void Stage::invite() {
    const double roomMode = context.room().roomMode();
    if (context.self().roomAdmin() == 0)
        context.toast("Public_NoRightOperate");
    else if (roomMode == ROOM_MODE_0 || context.wall.currentArea())
        picker.show(roomMode);
}

void Stage::reInit(const Value& snapshot) {
    listening.followRoom(context.room().listenTime());
    // Whatever place the own user had may have gone with his connection.
    context.markSelfOffStage();
    // The server names the own user as the speaker; his client announces that floor again, in any mode.
    if (context.isSelf(context.live.currentMicUser()))
        floor.onMic(snapshot["onMicUser"]);
    if (discuss.isCurrent())
        reInitWall(discuss);
    else if (venue.isCurrent())
        reInitWall(venue);
    else
        reInitTrain();
    context.stopUnlessShown();
    picker.reload();
}

void Stage::reInitTrain() {
    User& self = context.self();
    // The answer to the floor's announcement starts the own stream again.
    if (context.isSelf(context.live.currentMicUser())) {
        self.onMic = 2;
    } else if (const UserList::Row row = context.live.userList.find(self.id()); row && row->onMic() == 1) {
        self.onMic = 1;
    }
    // These two make up for a change of mode, or a floor set free, while the connection was down.
    if (self.isServer() && !context.streams.localVideo.isPublishing())
        context.streams.localVideo.publishIfNeeded();
    floor.goOnMic();

    const bool queuesOnEntry = context.core.model.roomInfo.enterOnMicFlag == 1 && context.room().autoMic() == 1;
    if (queuesOnEntry && context.room().roomMode() == ROOM_MODE_0 && self.isUser())
        floor.queueMic();
}

void Stage::reInitWall(Seating& seating) {
    context.wall.rebuildRows();
    context.takeOwnSeat();
    // The request is a toggle: it would take down a user who is up already.
    const bool joinsOnEntry = context.core.model.roomInfo.*seating.kind.joinsOnEntry == 1;
    if (joinsOnEntry && context.room().autoMic() == 1 && context.self().onMic() == 0)
        seating.queueVideoMic();
}

void Stage::userLeft(const Text& id) {
    picker.removeUser(id);
    floor.goOnMic();
}

} // namespace parlobox
