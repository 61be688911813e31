/*
 * Moves the client to other media servers while it stays in the room. A room update from the bus
 * can replace the room's video or chat address, and a switch event moves either the room's video
 * or one user's. A move first puts the new addresses into the model and then closes the
 * connections concerned; closing starts the retry timers of the connection chain, which opens them
 * again. There is no separate connect call here.
 */
#include "client/session/LineSwitching.h"

#include "client/core/Core.h"
#include "client/core/StringUtil.h"
#include "client/session/ConnectionChain.h"
#include "client/session/MediaAddresses.h"
#include "client/wall/Wall.h"

namespace parlobox {

namespace {

// An absent field means no change, and an equal one must not count either, or every room update
// would interrupt the connections.
bool changes(const Value& sent, const Text& held) {
    return !sent.isAbsent() && sent.toString() != held.str();
}

} // namespace

LineSwitching::LineSwitching(Core& core, MediaAddresses& addresses, ConnectionChain& connections, Wall& wall)
    : m_core(core), m_addresses(addresses), m_connections(connections), m_wall(wall) {
    core.bus.handle(UPDATE_ROOM_PROXY_EVENT, this, &LineSwitching::onProxyUpdate);
    core.bus.handle(SwitchLineEvent::SWITCH_LINE_EVENT, this, &LineSwitching::onSwitchLine);
}

void LineSwitching::onProxyUpdate(const Value& message) {
    const Value& sent = message["room"];
    if (sent.isAbsent() || sent["id"] == "")
        return;
    Room& room = m_core.model.room();
    if (!sent["note"].isAbsent())
        room.note = sent["note"].toText();
    if (!sent["roomMaxUsers"].isAbsent())
        room.roomMaxUsers = sent["roomMaxUsers"].toNumber();
    if (changes(sent["rtmptVideo"], room.rtmptVideo()))
        moveRoomVideo(sent["rtmptVideo"].toText());
    if (changes(sent["rtmptChat"], room.rtmptChat())) {
        room.rtmptChat = sent["rtmptChat"].toText();
        m_connections.red5Disconnect();
        announce("Public_SwitchChatLineInfo");
    }
}

void LineSwitching::onSwitchLine(const SwitchLineEvent& event) {
    const QmliveModelLocator& model = m_core.model;
    // With an '@' in the room's address the event moves the whole room's video, whatever userID it
    // names. Otherwise only the named user's own client reconnects, and the others just change his
    // label.
    if (model.room().rtmptVideo().str().contains('@')) {
        moveRoomVideo(event.rtmp, true);
        return;
    }
    if (model.isSelf(event.userID))
        moveOwnVideo(event.rtmp);
    relabel(event.userID, getCutRtmpIP(event.rtmp));
}

void LineSwitching::moveRoomVideo(const Text& rtmptVideo, bool logs) {
    // A reference, so the log lines below print the addresses as they are after each has been
    // resolved anew.
    const Connections& connections = m_core.model.connections;
    m_core.model.room().rtmptVideo = rtmptVideo;
    // The addresses resolved from the old line have to go before the two calls that resolve them
    // again.
    m_addresses.forget();
    m_addresses.getRtmptVideo();
    if (logs)
        m_core.printLog("rtmptVideo:" + connections.rtmptVideo);
    m_addresses.getRtmptPublishVideo();
    if (logs)
        m_core.printLog("rtmptPublishVideo:" + connections.rtmptPublishVideo);
    m_connections.publishVideoDisconnect();
    m_connections.videoDisconnect();
    announce("Public_SwitchLineInfo");
}

void LineSwitching::moveOwnVideo(const QString& rtmp) {
    Connections& connections = m_core.model.connections;
    connections.rtmptVideo = rtmp;
    // Publishing moves along only for such a room address; otherwise the publishing connection
    // stays open on its old line.
    if (m_core.model.room().rtmptVideo().str().contains("netLine_")) {
        connections.rtmptPublishVideo = rtmp;
        m_connections.publishVideoDisconnect();
    }
    m_connections.videoDisconnect();
    announce("Public_SwitchLineInfo");
}

void LineSwitching::relabel(const Text& userID, const QString& host) {
    const auto setHost = [&host](User& user) {
        const QString label = user.netType();
        // Keeps the label up to its first '-' and replaces the rest: "A-old" with host "new"
        // becomes "A-new". Without a '-' the label becomes the host alone. One user can hold
        // several of the places below, and a label with a '-' comes out the same when this runs
        // twice.
        user.netType = label.first(label.indexOf('-') + 1) + host;
    };
    LiveRoom& live = m_core.model.live;
    // Outside the Train mode the speaker's tile is not shown, and the wall's cell has its own copy.
    const bool isTrain = m_core.model.room().roomMode() == ROOM_MODE_0;
    for (const UserPtr& user :
         {live.currentUser(), live.currentServerUser(), isTrain ? live.currentMicUser() : nullptr})
        if (user && user->id() == userID)
            setHost(*user);
    if (WallArea* area = m_wall.currentArea())
        area->modifyValue(userID, &User::netType, host);
    live.userList.update(userID, setHost);
}

void LineSwitching::announce(const char* key) {
    // The time is that of closing the old connections, not of the new line being up.
    emit m_core.notices.systemLine(m_core.lang.getStrings(key, getDateTime(m_core.clock.now(), "YYYY-MM-DD JJ:NN:SS")));
}

} // namespace parlobox
