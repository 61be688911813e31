#include "client/stage/Floor.h"

#include "client/stage/StageContext.h"
#include "client/stage/StageEvents.h"
#include "client/streams/Streams.h"
#include "client/wall/Wall.h"

namespace parlobox {

Floor::Floor(StageContext& stage) : m_stage(stage) {
    stage.handle(AutoMicEvent::Auto_MIC_EVENT, this, &Floor::onAutoMic);
    stage.handle(QueueMicEvent::QUEUE_MIC_EVENT, this, &Floor::onQueued);
    stage.handle(OnMicEvent::ON_MIC_UP_EVENT, this, &Floor::onFloorGiven);
    stage.handle(OnMicEvent::ON_MIC_DOWN_EVENT, this, &Floor::onFloorTaken);
}

void Floor::queueMic() {
    if (!m_queueMicTime.admit(m_stage.core.clock))
        return;
    m_stage.core.bus.dispatch(QueueMicEvent::QUEUE_MIC_EVENT, QueueMicEvent{m_stage.live.currentUser()});
    m_stage.self().onMic = 1;
}

void Floor::onMic(const Value& user) {
    m_stage.core.bus.dispatch(OnMicEvent::ON_MIC_UP_EVENT, OnMicEvent{.user = user});
}

void Floor::downMic(const Text& userID) {
    m_stage.core.bus.dispatch(OnMicEvent::ON_MIC_DOWN_EVENT, OnMicEvent{.userID = userID});
}

void Floor::onMicHandle(const Text& userID) {
    const UserPtr user = m_stage.core.getUser(userID);
    if (!user)
        return;
    if (m_stage.room().roomMode() == ROOM_MODE_0)
        onMic(toValue(user));
    else
        m_stage.toast("UIUserListItem_OnlyTrainAllowPrecedence");
}

void Floor::downMicHandle(const Text& userID, bool confirm) {
    if (!confirm)
        return downMic(userID);
    emit m_stage.core.notices.showYesAndNo(m_stage.core.lang.getString("UIUserListItem_SureStopSpeech"),
                                           [this, userID] { downMic(userID); });
}

void Floor::setAutoMic() {
    Room& room = m_stage.room();
    room.autoMic = room.autoMic() == 1 ? 0 : 1;
    m_stage.core.bus.dispatch(AutoMicEvent::Auto_MIC_EVENT, AutoMicEvent{room.autoMic()});
}

void Floor::goOnMic() {
    const Room& room = m_stage.room();
    if (room.roomMode() != ROOM_MODE_0 || room.autoMic() == 0 || m_stage.live.currentMicUser())
        return;
    for (const UserList::Row& row : m_stage.live.userList.findAll(m_stage.self().id()))
        if (row->onMic() == 1)
            return onMic(toValue(*row));
}

void Floor::closeLocalDevice() {
    m_stage.streams.localVideo.stopPublishStream();
    if (m_stage.isSelf(m_stage.live.currentMicUser()))
        downMic(m_stage.self().id());
}

void Floor::clearSpeaker() {
    m_stage.wall.micVideoView.closeVideo();
    m_stage.live.currentMicUser = nullptr;
}

void Floor::onAutoMic(const AutoMicEvent& event) {
    m_stage.room().autoMic = event.autoMic;
    if (!m_stage.self().isServer())
        goOnMic();
}

void Floor::onQueued(const QueueMicEvent& event) {
    const UserPtr& user = event.user;
    if (!isSomebody(user))
        return;
    User& self = m_stage.self();
    if (m_stage.isSelf(user)) {
        self.onMic = user->onMic;
        self.micNO = user->micNO;
    }
    setRow(user->id(), user->onMic(), user->micNO());
    goOnMic();
    if (self.roomAdmin() != 1)
        return;
    m_stage.systemLine("QueueMicHandlerCommand_ApplySpeech", user->name());
    if (self.isServer())
        emit m_stage.core.notices.loadSound(m_stage.core.model.config.micRingUrl, 1);
}

void Floor::onFloorGiven(const Value& message) {
    const UserPtr speaker = User::parsePresent(message["onMicUser"]);
    if (!isSomebody(speaker))
        return;
    User& self = m_stage.self();
    const bool own = m_stage.isSelf(speaker);
    if (own)
        self.onMic = speaker->onMic;
    else if (m_stage.isSelf(m_stage.live.currentMicUser()))
        self.onMic = 0;
    if (own && self.publishAudioFlag() == 1)
        m_stage.setOwnMicrophone(true);

    m_stage.wall.micVideoView.closeVideo();
    m_stage.live.currentMicUser = speaker;
    if (own)
        m_stage.streams.localVideo.publishIfNeeded();
    m_stage.systemLine("OnMicHandlerCommand_Speaking", speaker->name());
    setRow(speaker->id(), speaker->onMic(), MAX_INT);
}

void Floor::onFloorTaken(const OnMicEvent& event) {
    const Text& id = event.userID;
    if (m_stage.isSelf(id) && m_stage.room().roomMode() == ROOM_MODE_0)
        m_stage.self().onMic = 0;
    if (hasID(m_stage.live.currentMicUser(), id)) {
        m_stage.closeEnlargedViewsOf(id);
        clearSpeaker();
        if (m_stage.isSelf(id))
            m_stage.streams.localVideo.stopPublishStream();
        endSharingOf(id);
    }
    // The row goes first, or a user who has just left the queue would ask for the floor.
    setRow(id, 0, MAX_INT);
    goOnMic();
}

void Floor::setRow(const Text& userID, double onMic, double micNO) {
    m_stage.live.userList.update(userID, [&](User& row) {
        row.onMic = onMic;
        row.micNO = micNO;
    });
}

void Floor::endSharingOf(const Text& userID) {
    LiveRoom& live = m_stage.live;
    const bool screen = hasID(live.currentShareScreenUser(), userID);
    if (screen) {
        live.shareScreenFlag = false;
        live.currentShareScreenUser = nullptr;
    } else if (hasID(live.currentServerHandwrite(), userID)) {
        live.currentServerHandwrite = nullptr;
    } else if (hasID(live.currentMicHandwrite(), userID)) {
        live.currentMicHandwrite = nullptr;
    } else {
        return;
    }
    if (screen || (!live.currentServerHandwrite() && !live.currentMicHandwrite()))
        m_stage.core.model.view.panel = Panel::WhiteBoard;
    m_stage.wall.serverVideoView.playVideo();
}

} // namespace parlobox
