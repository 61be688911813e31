/*
 * Joins the Train tiles, the two walls, the enlarged window and the polling rotation, and keeps
 * them in step with the room. The constructor hooks up model changes, stream signals and mirrored
 * operations; from then on the room's mode decides through currentArea() which wall, if any, is in
 * use. reInit() brings up the display on entry, and forgetRoom() clears it when the stay ends.
 */
#include "client/wall/Wall.h"

#include "client/core/Core.h"
#include "client/streams/Streams.h"
#include "client/wall/WallEvents.h"

namespace parlobox {

// The window comes first because tiles and walls take a reference to it. Polling receives this
// object before m_core and m_streams are set, so its constructor may keep the reference but not
// call into the wall.
Wall::Wall(Core& core, Streams& streams)
    : videoWin(core, streams),
      serverVideoView({core, streams, videoWin}),
      micVideoView({core, streams, videoWin}),
      uiVideoLayoutArea({core, streams, videoWin}, WallKind::discuss()),
      uiVideosLayoutArea({core, streams, videoWin}, WallKind::venue()),
      polling(core, *this),
      m_core(core),
      m_streams(streams),
      m_pollingHandler(core, streams, *this) {
    followRoom();
    answerStreams();
    applyMirroredOperations();
}

WallArea* Wall::currentArea() {
    for (WallArea* area : areas())
        if (area->kind.roomMode == m_core.model.room().roomMode())
            return area;
    return nullptr;
}

UserPtr Wall::shownUser(const Text& id) {
    const WallArea* area = currentArea();
    return area ? area->getVideoUser(id) : nullptr;
}

int Wall::getLayoutNum() const {
    const Text& layout = uiVideoLayoutArea.layoutKey();
    return layout.isEmpty() ? LAYOUT_MIN_NUM : toInt(toNumber(layout.str()));
}

void Wall::reInit() {
    // The mode may have changed while the connection was down.
    WallArea* current = currentArea();
    for (WallArea* area : areas())
        if (area != current)
            area->emptyLayoutBox();
    m_entered = true;
    if (current) {
        stopTiles();
        current->changeVideoLayout();
    } else if (m_core.model.self().isServer()) {
        // Played outright, since setUser() does nothing when the tile already has this record, as
        // it may after a reconnection.
        serverVideoView.playVideo();
    }
}

void Wall::userJoined(const UserPtr& user) {
    if (shownUser(user->id()))
        currentArea()->addVideoUser(user);
    polling.addUser(user);
}

void Wall::userLeft(const Text& id) {
    if (WallArea* area = currentArea()) {
        area->removeVideoUser(id);
        area->removeCloneVideoUser(id);
    }
    // Closed after the cells are cleared, because close() calls back the opener, and a cell that
    // still showed the user would start his video again.
    if (videoWin.shows(id))
        videoWin.close();
    polling.removeUser(id);
}

void Wall::rebuildRows() {
    m_core.model.live.userList.updateAll([this](User& row) {
        const UserPtr shown = shownUser(row.id());
        row.onMic = 0;
        row.micNO = MAX_INT;
        row.videoFlag = shown ? 1 : 0;
        // A user off the wall gets an empty time, which the rotation takes for the longest wait
        // when it sorts by time.
        row.pollingTime = shown ? shown->pollingTime() : Text("");
    });
}

void Wall::stopTiles() {
    micVideoView.closeVideo();
    serverVideoView.closeVideo();
}

void Wall::replayCurrentMode() {
    // The tiles need no test of the mode here, as TrainTile::playVideo() refuses outside its own.
    serverVideoView.playVideo();
    micVideoView.playVideo();
    if (WallArea* area = currentArea())
        area->replayVideos();
}

void Wall::replayAfterReconnect() {
    if (WallArea* area = currentArea())
        area->replayMinVideos();
    else
        replayCurrentMode();
    videoWin.playVideo();
}

void Wall::switchVideo(bool flag) {
    // A repeated value ends here, so a mirrored operation that changes nothing is not dispatched
    // once more.
    if (flag == m_core.model.live.switchVideoFlag())
        return;
    m_core.model.live.switchVideoFlag = flag;
    m_core.mirroring.dispatcherSynchOperateEvent("setSwitchVideo", Object{{"switchVideoFlag", flag ? 1 : 0}});
}

void Wall::onSwipe(int offsetY) {
    if (offsetY == 1 || offsetY == -1)
        switchVideo(!m_core.model.live.switchVideoFlag());
}

void Wall::setBandwidthMode(bool flag) {
    // The flag must be set before the replay, which is to run under the new mode.
    m_core.model.live.cbBandwidthMode = flag;
    rePlayAllVideo();
    m_core.mirroring.dispatcherSynchOperateEvent("setBandwidthMode", Object{{"cbBandwidthMode", flag}});
}

void Wall::setVideoDisplayModeHandle(int videosTile) {
    m_core.model.live.videosTile = videosTile;
    m_core.mirroring.dispatcherSynchOperateEvent("setVideoDisplayMode", Object{{"videosTile", videosTile}});
}

void Wall::sendRemoteCMD(const UserPtr& user, const QString& settingCode, const QString& settingValue) {
    if (user)
        m_core.bus.dispatch(RemoteSettingEvent::REMOTE_SETTING_EVENT,
                            RemoteSettingEvent{settingCode, m_core.model.self().id(), settingValue, user->id()});
}

void Wall::toggleRemoteMicrophone(const UserPtr& user) {
    // A publishAudioFlag of 0 sends "false", another value "true". The null test is needed here as
    // well, since the flag is read before sendRemoteCMD() can refuse.
    sendRemoteCMD(user, "pAudioChange", user && user->publishAudioFlag() == 0 ? "false" : "true");
}

void Wall::followRoom() {
    const QmliveModelLocator& model = m_core.model;
    // No message names a host to himself. His tile waits for the entry, or his camera would come on at the login.
    const auto host = [this, &model] {
        if (!model.self().isServer())
            return model.live.currentServerUser();
        return m_entered() ? model.live.currentUser() : nullptr;
    };
    observe(this, host, [this](const UserPtr& user) { serverVideoView.setUser(user); });
    observe(this, model.live.currentMicUser, [this](const UserPtr& user) { micVideoView.setUser(user); });
    connect(&m_core.stay, &Stay::ended, this, &Wall::forgetRoom);
}

void Wall::answerStreams() {
    m_streams.localVideo.setWallLookup([this](const QString& id) { return shownUser(id) != nullptr; });
    connect(&m_streams, &Streams::rePlayVideo, this, &Wall::rePlayVideo);
    connect(&m_streams, &Streams::rePlayAllVideo, this, &Wall::rePlayAllVideo);
    connect(&m_streams, &Streams::streamingSrcChanged, this, [this](const QString& id, const QString& source) {
        // Both walls get the source, whichever of them the mode has in use.
        for (WallArea* area : areas())
            area->modifyValue(id, &User::streamingSrc, source);
    });
}

void Wall::applyMirroredOperations() {
    m_core.mirroring.onOperation("setSwitchVideo", [this](const Value& operation) {
        if (const Value& flag = operation["switchVideoFlag"]; !flag.isAbsent())
            switchVideo(flag.toNumber() == 1);
    });
    m_core.mirroring.onOperation("setVideoDisplayMode", [this](const Value& operation) {
        if (const Value& videosTile = operation["videosTile"]; !videosTile.isAbsent()) {
            // The room's value is set as well as the live one; an operation without videosTile
            // changes neither.
            m_core.model.room().videosTile = videosTile.toInt();
            setVideoDisplayModeHandle(videosTile.toInt());
        }
    });
}

void Wall::rePlayVideo(const QString& id) {
    // Each tile compares the id itself, so both can be asked.
    serverVideoView.rePlayVideo(id);
    micVideoView.rePlayVideo(id);
    for (WallArea* area : areas())
        area->replayVideo(id);
    // The window too must obey a ban, or a camera that was switched off.
    if (videoWin.shows(id))
        videoWin.playVideo();
}

void Wall::rePlayAllVideo() {
    replayCurrentMode();
    videoWin.playVideo();
}

void Wall::forgetRoom() {
    // Uses dismiss() because close() would dispatch an operation and set the opener's tile playing
    // again just as the room is being cleared.
    videoWin.dismiss();
    m_entered = false;
    stopTiles();
    for (WallArea* area : areas())
        area->emptyLayoutBox();
    polling.reset();
}

} // namespace parlobox
