/*
 * Takes a room snapshot from the bus, writes it into the model and then has the features rebuild
 * themselves from it. The model is filled first, because the later steps read the room and the own
 * rights from there. The countdown comes at the very end. The same path runs for each snapshot, so
 * a reconnect repeats it.
 */
#include "client/session/RoomRebuild.h"

#include "client/chat/Chat.h"
#include "client/core/Core.h"
#include "client/library/Library.h"
#include "client/session/Features.h"
#include "client/session/Panels.h"
#include "client/session/RoomEvents.h"
#include "client/session/RoomSnapshot.h"
#include "client/session/RoomTimers.h"
#include "client/session/Screen.h"
#include "client/sharing/Sharing.h"
#include "client/stage/Stage.h"
#include "client/vote/Voting.h"
#include "client/wall/Wall.h"
#include "client/whiteboard/Whiteboard.h"

namespace parlobox {

RoomRebuild::RoomRebuild(Core& core, const Features& features, RoomTimers& timers, Screen& screen)
    : m_core(core), m_features(features), m_timers(timers), m_screen(screen) {
    core.bus.handle(LOAD_ROOM_DATA_EVENT, this, &RoomRebuild::onSnapshot);
}

void RoomRebuild::onSnapshot(const Value& snapshot) {
    // Without an own user there is nobody to build the room for, and the snapshot is dropped.
    if (!m_core.model.live.currentUser())
        return;
    emit m_core.notices.tipsSubject(m_core.lang.getString("Public_LoadingData"));
    applySnapshot(m_core, snapshot);
    // A snapshot may carry no room; the rebuild then needs one that the model already holds.
    if (m_core.model.live.currentRoom())
        reInit(snapshot);
    emit m_core.notices.closeTips();
}

void RoomRebuild::reInit(const Value& snapshot) {
    QmliveModelLocator& model = m_core.model;
    emit m_core.notices.closeLoading();
    greet();
    fitWindowSizes();
    // The host's client starts with synchronised operation on.
    if (model.self().isServer())
        m_core.mirroring.setSynchOperate(true);
    m_features.whiteboard.loadRoomData(snapshot);
    m_features.voting.loadRoomData(snapshot);
    m_timers.startOnlineTimer();
    // Reopens the panel that the room's record names as current.
    model.view.panel = panelOf(model.room().currentNavigator());
    m_features.library.listUploadFile();

    m_features.wall.reInit();
    m_features.sharing.reInit();
    m_features.stage.reInit(snapshot);
    m_features.chat.showMessageList(snapshot["roomMessageList"]);

    m_screen.landscape();
    // Tied to this object, so the timer cannot fire into a destroyed one. A later rebuild sets the
    // same true again and covers nothing.
    m_core.clock.after(3s, this, [this] { revealed = true; });
    // Last, because a meeting that is already over ends the stay at once.
    m_timers.endRoomInterval(endRoomTimingOf(snapshot));
}

void RoomRebuild::greet() {
    const Lang& lang = m_core.lang;
    emit m_core.notices.systemLine(lang.getString("Public_Version") + ':' + QM_VERSION);
    emit m_core.notices.systemLine(lang.getString("UIRoom_ConnectedVideoServer"));
    // Reads the right that the snapshot may just have renewed, so greet() must follow
    // applySnapshot().
    if (m_core.model.self().limitMessageFlag() == 1)
        emit m_core.notices.systemLine(lang.getString("UIMessage_BanWordChat"));
}

void RoomRebuild::fitWindowSizes() {
    Configuration& config = m_core.model.config;
    const Metrics& metrics = m_core.model.metrics;
    // Leaves 100 pixels free: in a room 1000 wide, a document of 1200 shrinks to 900 and one of
    // 800 stays. Sizes are only ever reduced here.
    config.camPhotoWidth = std::min(config.camPhotoWidth, metrics.roomWidth() - 100);
    config.documentWidth = std::min(config.documentWidth, metrics.roomWidth() - 100);
    config.documentHeight = std::min(config.documentHeight, metrics.roomHeight() - 100);
}

} // namespace parlobox
