#include "client/stage/Arrangement.h"

#include "client/stage/Floor.h"
#include "client/stage/StageContext.h"
#include "client/stage/StageEvents.h"
#include "client/stage/UserPicker.h"
#include "client/streams/Streams.h"
#include "client/streams/ZoomVideo.h"
#include "client/wall/Wall.h"
#include "client/wall/WallEvents.h"

namespace parlobox {

namespace {

const char* modeTitleKey(double roomMode) {
    if (roomMode == ROOM_MODE_2)
        return "Public_ModeTitle2";
    return roomMode == ROOM_MODE_1 ? "Public_ModeTitle1" : "Public_ModeTitle0";
}

} // namespace

Arrangement::Arrangement(StageContext& stage, Floor& floor, UserPicker& picker)
    : m_stage(stage), m_floor(floor), m_picker(picker) {
    stage.handle(ChangeModeEvent::CHANGE_MODE_EVENT, this, &Arrangement::changeMode);
    stage.handle(ChangeLayoutEvent::CHANGE_LAYOUT_EVENT, this, &Arrangement::changeLayout);
    stage.handle(ChangeLayoutEvent::CHANGE_VIDEOS_LAYOUT_EVENT, this, &Arrangement::changeLayout);
    stage.handle(DragVideoEvent::DRAG_VIDEO_EVENT, this, &Arrangement::dragVideo);
}

void Arrangement::requestTrainMode() {
    const User& self = m_stage.self();
    Room& room = m_stage.room();
    if (self.roomAdmin() == 0 || room.roomMode() == ROOM_MODE_0)
        return;
    if (m_picker.roomMode() == ROOM_MODE_1)
        m_picker.close();
    room.roomMode = ROOM_MODE_0;
    m_stage.core.bus.dispatch(ChangeModeEvent::CHANGE_MODE_EVENT,
                              ChangeModeEvent{.roomMode = ROOM_MODE_0, .operatorType = self.userType()});
}

void Arrangement::changeMode(const Value& message) {
    const auto event = parse<ChangeModeEvent>(message);
    Core& core = m_stage.core;
    // The mode goes first: tiles and cells ask for it whenever they are to play.
    m_stage.room().roomMode = event.roomMode;
    tearDown();
    assign(m_stage.live.videoList, message["users"]);
    m_picker.closeUnlessCurrent();
    if (event.roomMode == ROOM_MODE_2) {
        emit core.notices.closeWin();
        m_stage.live.currentShareFile = nullptr;
    }
    if (WallArea* area = m_stage.wall.currentArea())
        buildWall(*area, event.layout);
    else
        buildTrain();
    m_stage.systemLine("ChangeModeHandlerCommand_ChangeMode", core.getOperatorTitle(event.operatorType),
                       core.lang.getString(modeTitleKey(event.roomMode)));
}

void Arrangement::changeLayout(const Value& message) {
    assign(m_stage.live.videoList, message["users"]);
    // Overtaken by a change to the Train mode, it must leave the host's stream and the queue alone.
    WallArea* area = m_stage.wall.currentArea();
    if (!area)
        return;
    m_stage.wall.videoWin.close();
    area->emptyLayoutBox();
    m_stage.streams.localVideo.stopPublishStream();
    m_stage.markSelfOffStage();
    buildWall(*area, message["layout"].toText());
}

void Arrangement::dragVideo(const DragVideoEvent& event) {
    WallArea* area = m_stage.wall.currentArea();
    if (!area)
        return;
    Users movers{event.dragUser, event.targetUser};
    std::erase_if(movers, std::not_fn(isSomebody));
    for (const UserPtr& user : movers)
        area->removeVideoUser(user->id());
    for (const UserPtr& user : movers)
        area->addVideoUser(user);
}

void Arrangement::tearDown() {
    Wall& wall = m_stage.wall;
    wall.videoWin.close();
    for (WallArea* area : wall.areas())
        area->emptyLayoutBox();
    wall.stopTiles();
    m_stage.markSelfOffStage();
    m_floor.closeLocalDevice();
    endAllSharing();
    m_stage.streams.zoom().closeZoomVideoView();
    m_floor.clearSpeaker();
}

void Arrangement::endAllSharing() {
    m_stage.live.currentShareScreenUser = nullptr;
    m_stage.live.currentServerHandwrite = nullptr;
    m_stage.live.currentMicHandwrite = nullptr;
}

void Arrangement::buildTrain() {
    // This empties the queue, so there is nobody left who could take the floor.
    m_stage.wall.rebuildRows();
    m_stage.wall.serverVideoView.playVideo();
    if (m_stage.core.model.connections.isCluster)
        m_stage.streams.localVideo.restartLater();
    else
        m_stage.streams.localVideo.publishIfNeeded();
}

void Arrangement::buildWall(WallArea& area, const Text& layout) {
    m_stage.room().*area.kind.layout = layout;
    area.changeVideoLayout();
    m_stage.wall.rebuildRows();
    m_stage.takeOwnSeat();
}

} // namespace parlobox
