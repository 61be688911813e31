#include "client/stage/UserFlags.h"

#include "client/stage/ControlEvents.h"
#include "client/stage/StageContext.h"
#include "client/streams/PublishEvent.h"
#include "client/streams/Streams.h"
#include "client/wall/Wall.h"

namespace parlobox {

struct Ban {
    struct Lines {
        const char* ban;
        const char* allow;

        const char* key(const LimitEvent& event) const { return event.limit == 1 ? ban : allow; }
    };

    EventType one;
    EventType all;
    Observable<double> User::* flag;
    Observable<double> Room::* roomFlag;
    bool republishes;
    bool replays;
    Lines toUser;
    Lines toIssuer;
    Lines toRoom;
};

namespace {

constexpr Ban BANS[] = {
    {.one = LimitDeviceEvent::LIMIT_VIDEO_EVENT,
     .all = LimitDeviceEvent::LIMIT_ALL_VIDEO_EVENT,
     .flag = &User::limitVideoFlag,
     .roomFlag = &Room::limitAllVideoFlag,
     .republishes = true,
     .replays = true,
     .toUser = {"LimitDeviceHandlerCommand_YouBanVideo", "LimitDeviceHandlerCommand_YouAllowVideo"},
     .toIssuer = {"LimitDeviceHandlerCommand_YouBanAllVideo", "LimitDeviceHandlerCommand_YouAllowAllVideo"},
     .toRoom = {"LimitDeviceHandlerCommand_BanAllVideo", "LimitDeviceHandlerCommand_AllowAllVideo"}},
    {.one = LimitDeviceEvent::LIMIT_AUDIO_EVENT,
     .all = LimitDeviceEvent::LIMIT_ALL_AUDIO_EVENT,
     .flag = &User::limitAudioFlag,
     .roomFlag = &Room::limitAllAudioFlag,
     .republishes = true,
     .replays = false,
     .toUser = {"LimitDeviceHandlerCommand_YouBanAudio", "LimitDeviceHandlerCommand_YouAllowAudio"},
     .toIssuer = {"LimitDeviceHandlerCommand_YouBanAllAudio", "LimitDeviceHandlerCommand_YouAllowAllAudio"},
     .toRoom = {"LimitDeviceHandlerCommand_BanAllAudio", "LimitDeviceHandlerCommand_AllowAllAudio"}},
    {.one = LimitMessageEvent::LIMIT_MESSAGE_EVENT,
     .all = LimitMessageEvent::LIMIT_ALL_MESSAGE_EVENT,
     .flag = &User::limitMessageFlag,
     .roomFlag = &Room::limitAllMessageFlag,
     .republishes = false,
     .replays = false,
     .toUser = {"LimitMessageHandlerCommand_YouBanMessage", "LimitMessageHandlerCommand_YouAllowMessage"},
     .toIssuer = {"LimitMessageHandlerCommand_YouBanAllMessage", "LimitMessageHandlerCommand_YouAllowAllMessage"},
     .toRoom = {"LimitMessageHandlerCommand_BanAllMessage", "LimitMessageHandlerCommand_AllowAllMessage"}},
};

constexpr const Ban& VIDEO = BANS[0];
constexpr const Ban& AUDIO = BANS[1];
constexpr const Ban& MESSAGE = BANS[2];

constexpr Ban::Lines MANAGE_LINES{"LimitManageHandlerCommand_YouBanManage", "LimitManageHandlerCommand_YouAllowManage"};

/// The records outside the user list and the cells; any of them may be null.
std::array<UserPtr, 3> singleRecords(const LiveRoom& live) {
    return {live.currentUser(), live.currentServerUser(), live.currentMicUser()};
}

} // namespace

UserFlags::UserFlags(StageContext& stage) : m_stage(stage) {
    for (const Ban& ban : BANS) {
        stage.handle(ban.one, [this, &ban](const Value& message) { limitOne(ban, parse<LimitEvent>(message)); });
        stage.handle(ban.all, [this, &ban](const Value& message) { limitAll(ban, parse<LimitEvent>(message)); });
    }
    stage.handle(LimitManageEvent::LIMIT_MANAGE_EVENT, this, &UserFlags::limitManage);
    for (const auto& [type, flag] : {std::pair(PublishEvent::PUBLISH_VIDEO_EVENT, &User::publishVideoFlag),
                                     std::pair(PublishEvent::PUBLISH_AUDIO_EVENT, &User::publishAudioFlag)})
        stage.handle(
            type, [this, flag = flag](const Value& message) { applySwitch(flag, parse<PublishEvent>(message).user); });
}

void UserFlags::allowAllVideoHandle() {
    limitAllHandle(VIDEO, 0);
}

void UserFlags::forbidAllVideoHandle() {
    limitAllHandle(VIDEO, 1);
}

void UserFlags::allowAllAudioHandle() {
    limitAllHandle(AUDIO, 0);
}

void UserFlags::forbidAllAudioHandle() {
    limitAllHandle(AUDIO, 1);
}

void UserFlags::allowAllMessageHandle() {
    limitAllHandle(MESSAGE, 0);
}

void UserFlags::forbidAllMessageHandle() {
    limitAllHandle(MESSAGE, 1);
}

void UserFlags::allowManageHandle(const Text& userID) {
    limitManageHandle(userID, 0);
}

void UserFlags::banManageHandle(const Text& userID) {
    limitManageHandle(userID, 1);
}

void UserFlags::limitAllHandle(const Ban& ban, double limit) {
    // For everybody, the message names its issuer.
    const User& self = m_stage.self();
    m_stage.core.bus.dispatch(ban.all,
                              LimitEvent{.operatorType = self.userType(), .userID = self.id(), .limit = limit});
}

void UserFlags::limitManageHandle(const Text& userID, double limit) {
    const UserList::Row row = m_stage.live.userList.find(userID);
    if (!row)
        return;
    m_stage.core.bus.dispatch(LimitManageEvent::LIMIT_MANAGE_EVENT,
                              LimitEvent{.operatorType = m_stage.self().userType(), .userID = userID, .limit = limit});
    m_stage.systemLine(limit == 1 ? "UIUserListItem_YouBanManage" : "UIUserListItem_YouAllowManage", row->name());
}

void UserFlags::limitOne(const Ban& ban, const LimitEvent& event) {
    const Text& id = event.userID;
    if (id.isEmpty())
        return;
    for (const UserPtr& user : singleRecords(m_stage.live))
        if (hasID(user, id))
            (*user).*ban.flag = event.limit;
    setInListAndCells(id, ban.flag, event.limit);
    if (m_stage.isSelf(id)) {
        m_stage.systemLine(ban.toUser.key(event), m_stage.core.getOperatorTitle(event.operatorType));
        if (ban.republishes)
            m_stage.streams.localVideo.publishIfNeeded();
    }
    if (ban.replays)
        emit m_stage.streams.rePlayVideo(id);
}

void UserFlags::limitAll(const Ban& ban, const LimitEvent& event) {
    const Ban::Lines& lines = m_stage.isSelf(event.userID) ? ban.toIssuer : ban.toRoom;
    m_stage.systemLine(lines.key(event), m_stage.core.getOperatorTitle(event.operatorType));
    for (const UserPtr& user : singleRecords(m_stage.live))
        if (user)
            (*user).*ban.flag = event.limit;
    m_stage.live.userList.updateAll([&](User& row) { row.*ban.flag = event.limit; });
    for (WallArea* area : m_stage.wall.areas())
        area->modifyAll(ban.flag, event.limit);
    m_stage.room().*ban.roomFlag = event.limit;
    if (ban.republishes)
        m_stage.streams.localVideo.publishIfNeeded();
    if (ban.replays)
        emit m_stage.streams.rePlayAllVideo();
}

void UserFlags::limitManage(const LimitEvent& event) {
    const Text& id = event.userID;
    if (id.isEmpty())
        return;
    const auto change = [&](User& user) {
        user.roomAdmin = event.limit == 1 ? 0 : 1;
        user.limitManageFlag = event.limit;
    };
    if (m_stage.isSelf(id))
        m_stage.systemLine(MANAGE_LINES.key(event), m_stage.core.getOperatorTitle(event.operatorType));
    for (const UserPtr& user : {m_stage.live.currentUser(), m_stage.live.currentMicUser()})
        if (hasID(user, id))
            change(*user);
    for (WallArea* area : m_stage.wall.areas())
        area->setLimitManageFlag(id, event.limit);
    m_stage.live.userList.update(id, change);
}

void UserFlags::applySwitch(Flag flag, const UserPtr& user) {
    if (!isSomebody(user))
        return;
    const double value = ((*user).*flag)();
    // The own record is ahead of its announcement, and may have been switched again since.
    const UserPtr& tile = user->isServer() ? m_stage.live.currentServerUser() : m_stage.live.currentMicUser();
    if (hasID(tile, user->id()) && tile != m_stage.live.currentUser())
        (*tile).*flag = value;
    setInListAndCells(user->id(), flag, value);
    emit m_stage.streams.rePlayVideo(user->id());
}

void UserFlags::setInListAndCells(const Text& userID, Flag flag, double value) {
    m_stage.live.userList.update(userID, [&](User& row) { row.*flag = value; });
    for (WallArea* area : m_stage.wall.areas())
        area->modifyValue(userID, flag, value);
}

} // namespace parlobox
