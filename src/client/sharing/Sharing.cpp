/*
 * Reacts to the messages that open and close shared screens and handwriting boards. Each handler
 * updates the live state and the panel on show; observers of that state start or stop the board
 * views and stop the screen view, while playing a shared screen is started here directly. Cameras
 * may have to give way to a share, depending on the room's ssVideoFlag and hwVideoFlag, so closing
 * one can also replay the camera tiles and publish the user's own stream again.
 */
#include "client/sharing/Sharing.h"

#include "client/core/Core.h"
#include "client/core/StringUtil.h"
#include "client/streams/Streams.h"
#include "client/wall/Wall.h"

namespace parlobox {

namespace {

// Passes before another user's screen is asked for, and sharedStreamDelay follows it: 2000 + 2000
// ms in all, or 2000 + 3000 ms in a cluster.
constexpr Milliseconds ANNOUNCEMENT_DELAY = 2000ms;

/// Only the first type of each family does anything here; the snapshot requests are for the sharing clients.
void ignore(QmliveController& bus, std::initializer_list<EventType> types) {
    for (const EventType type : types)
        bus.handle(type, [](const Value&) {});
}

} // namespace

Sharing::Sharing(Core& core, Library& library, Streams& streams, Wall& wall)
    : uiShareScreen(core, streams.media),
      uiHandwrite(core, streams.media, library),
      m_core(core),
      m_streams(streams),
      m_wall(wall) {
    QmliveController& bus = core.bus;
    bus.handle(ScreenCapEvent::SCREENCAP_EVENT, [this](const Value& message) { onScreenCap(message); });
    ignore(bus, {ScreenCapEvent::PHOTOGRAPH_SCREENCAP_EVENT, ScreenCapEvent::SAVE_SCREENCAP_EVENT,
                 ScreenCapEvent::ERROR_SCREENCAP_EVENT});
    bus.handle(HandwriteEvent::HANDWRITE_EVENT, this, &Sharing::onHandwrite);
    ignore(bus, {HandwriteEvent::PHOTOGRAPH_HANDWRITE_EVENT, HandwriteEvent::SAVE_HANDWRITE_EVENT,
                 HandwriteEvent::ERROR_HANDWRITE_EVENT});
    core.mirroring.onOperation("changeSSScale", [&core](const Value& operateObj) {
        // The counterpart of setSSScale, which sends the scale as text. A message without a scale
        // leaves the present one alone.
        if (const Value& scale = operateObj["ssScale"]; !scale.isAbsent())
            core.model.room().ssScale = toNumber(scale.toString());
    });
    // A share that has ended, whichever way, holds no stream.
    observe(this, core.model.live.currentShareScreenUser, [this](const UserPtr& sharer) {
        if (!sharer)
            uiShareScreen.stopSSAll();
    });
}

void Sharing::reInit() {
    // A user's own share is not played back to him.
    const UserPtr sharer = m_core.model.live.currentShareScreenUser();
    if (sharer && !m_core.model.isSelf(sharer))
        uiShareScreen.playShareScreen();
}

void Sharing::replayAfterReconnect() {
    const QmliveModelLocator& model = m_core.model;
    // In other room modes nothing is replayed from here, neither the screen nor the boards.
    if (model.room().roomMode() != ROOM_MODE_0)
        return;
    const UserPtr sharer = model.live.currentShareScreenUser();
    if (sharer && !model.isSelf(sharer))
        uiShareScreen.playShareScreen();
    for (HandwriteVideo* view : {&uiHandwrite.serverHandwriteView, &uiHandwrite.micHandwriteView})
        if (view->user() && !model.isSelf(view->user()))
            view->playHandwrite(view->user());
}

void Sharing::setSSScale(double scale) {
    m_core.model.room().ssScale = scale;
    m_core.mirroring.dispatcherSynchOperateEvent("changeSSScale", Object{{"ssScale", numberToText(scale)}});
}

double Sharing::scale() const {
    const double scale = m_core.model.room().ssScale();
    // The room can hold any number, since both setSSScale and the mirrored operation store it
    // unchecked; what is neither of the two known scales is shown as SCALE_FIT.
    return scale == SCALE_FILL || scale == SCALE_ACTUAL ? scale : SCALE_FIT;
}

void Sharing::onScreenCap(const Value& message) {
    const Value& room = message["room"];
    const Value& user = message["user"];
    if (room.isAbsent() || user.isAbsent())
        return;
    Room& current = m_core.model.room();
    // The screen size is taken before the user is looked at, so a message with an empty user id
    // still updates it.
    current.screenWidth = room["screenWidth"].toNumber();
    current.screenHeight = room["screenHeight"].toNumber();
    if (user["id"].toText() == "")
        return;
    const UserPtr sharer = User::parseObject(user);
    // Any value other than 1 closes the share.
    const bool open = message["openScreenCap"].toNumber() == 1;
    if (m_core.model.isSelf(sharer))
        screenOfSelf(sharer, open);
    else
        screenOfOther(sharer, open);
}

void Sharing::screenOfOther(const UserPtr& sharer, bool open) {
    QmliveModelLocator& model = m_core.model;
    LiveRoom& live = model.live;
    const bool hidesCameras = model.room().ssVideoFlag() == 0;
    live.shareScreenFlag = false;
    // Runs for an opening too, so that a former sharer's stream and last picture are gone before
    // the new one is waited for.
    uiShareScreen.stopSSInStream();
    if (!open) {
        model.view.panel = Panel::WhiteBoard;
        live.currentShareScreenUser = nullptr;
        if (hidesCameras) {
            // The user's own stream goes out again first, then the tiles are replayed. Neither is
            // needed when the cameras kept running beside the share.
            republishIfNeeded();
            replayCameras();
        }
        return;
    }
    live.currentShareFile = nullptr;
    model.view.panel = Panel::ShareScreen;
    live.currentShareScreenUser = sharer;
    // The sharer is read again after the delay, because the share may by then have ended or passed
    // to someone else. The callback is bound to the scope of the stay in the room.
    m_core.clock.after(ANNOUNCEMENT_DELAY, m_core.stay.scope(), [this] {
        const UserPtr now = m_core.model.live.currentShareScreenUser();
        if (now && m_core.model.isSelf(now))
            uiShareScreen.publishShareScreen();
        else if (now)
            uiShareScreen.playShareScreen();
    });
    emit m_core.notices.systemLine(m_core.lang.getStrings("ScreenCapHandlerCommand_SharingDesktop", sharer->name()));
    if (!hidesCameras)
        return;
    const double mode = model.room().roomMode();
    if (mode == ROOM_MODE_0) {
        // Only the tile that shows the sharer closes; the other one is played, which brings back a
        // camera that an earlier sharer's screen had displaced.
        for (TrainTile* tile : {&m_wall.serverVideoView, &m_wall.micVideoView}) {
            if (!tile->user())
                continue;
            if (tile->shows(sharer->id())) {
                // His camera gives way to his screen; a frozen last frame would pass for a live one.
                tile->closeVideo();
                tile->minVideo.picture().clear();
            } else
                tile->playVideo();
        }
    } else if (mode == ROOM_MODE_1) {
        m_wall.uiVideoLayoutArea.replayVideos();
    }
}

void Sharing::screenOfSelf(const UserPtr& sharer, bool open) {
    QmliveModelLocator& model = m_core.model;
    LiveRoom& live = model.live;
    // Opening touches only the shared file and the panel; the sharer and the flag are cleared on
    // closing.
    if (open) {
        live.currentShareFile = nullptr;
        model.view.panel = Panel::ShareScreen;
        return;
    }
    model.view.panel = Panel::WhiteBoard;
    live.shareScreenFlag = false;
    live.currentShareScreenUser = nullptr;
    if (sharer->isUser())
        emit m_core.notices.systemLine(m_core.lang.getString("ScreenCapHandlerCommand_YouCancelSharing"));
    // Done whatever ssVideoFlag says, unlike at the end of another user's share, where it depends
    // on the flag.
    republishIfNeeded();
    if (model.room().ssVideoFlag() == 0)
        replayCameras();
}

void Sharing::onHandwrite(const HandwriteEvent& message) {
    if (!message.user || message.user->id() == "")
        return;
    QmliveModelLocator& model = m_core.model;
    LiveRoom& live = model.live;
    const UserPtr& board = message.user;
    // The role alone picks the slot, for closing as well as for opening: a host's message never
    // touches the speaker's board.
    Observable<UserPtr>& slot = board->isServer() ? live.currentServerHandwrite : live.currentMicHandwrite;
    if (message.openHandwrite == 1) {
        live.currentShareFile = nullptr;
        model.view.panel = Panel::Handwrite;
        // This assignment is what starts the board: Handwrite observes the slot and passes the
        // user to its view, which plays it unless it is the user's own.
        slot = board;
        return;
    }
    slot = nullptr;
    // While the other board is still open, the handwriting panel stays and the cameras remain as
    // they are.
    if (!live.currentServerHandwrite() && !live.currentMicHandwrite()) {
        model.view.panel = Panel::WhiteBoard;
        if (model.room().hwVideoFlag() == 0)
            replayCameras();
    }
    // Only the one whose board has closed may need to publish his camera again.
    if (model.isSelf(board))
        republishIfNeeded();
}

// Mode 0 has two fixed tiles, mode 1 a layout area that replays its own; in other modes nothing
// happens.
void Sharing::replayCameras() {
    const double mode = m_core.model.room().roomMode();
    if (mode == ROOM_MODE_0) {
        m_wall.serverVideoView.playVideo();
        m_wall.micVideoView.playVideo();
    } else if (mode == ROOM_MODE_1) {
        m_wall.uiVideoLayoutArea.replayVideos();
    }
}

void Sharing::republishIfNeeded() {
    // The streams decide whether this user should be publishing at all, so callers may call this
    // after any share has closed.
    if (m_streams.checkNeedPublishMySelf())
        m_streams.localVideo.publishStream();
}

} // namespace parlobox
