/*
 * Turns an event type's name into a sample message of that event's shape. Samples::of looks the
 * name up in a table of plain function pointers, built once, and the maker it finds calls back
 * into the Samples object for its records. Classes that declare their fields are entered through
 * add, while four room notices are put together by hand. The makers hold no state, so two Samples
 * differ only in the id they fill in.
 */
#include "Samples.h"

#include "client/chat/ChatEvents.h"
#include "client/chat/Message.h"
#include "client/core/Mirroring.h"
#include "client/core/Room.h"
#include "client/core/ShareFile.h"
#include "client/library/ShareFileEvent.h"
#include "client/rollcall/RollcallEvent.h"
#include "client/session/Exit.h"
#include "client/session/RoomEvents.h"
#include "client/sharing/SharingEvents.h"
#include "client/stage/ControlEvents.h"
#include "client/stage/StageEvents.h"
#include "client/streams/PublishEvent.h"
#include "client/streams/StreamRelay.h"
#include "client/vote/Vote.h"
#include "client/wall/WallEvents.h"
#include "client/whiteboard/WhiteboardEvents.h"

namespace parlobox {

namespace {

using Maker = Object (*)(const Samples&);

// T is fixed at compile time, so the lambda captures nothing and converts to the plain pointer
// Maker; capturing the type's name, for instance, would break that. Names listed together
// therefore yield the same record, and a name entered twice keeps the later maker, since
// QHash::insert replaces.
template <HasFields T>
void add(QHash<QString, Maker>& makers, std::initializer_list<EventType> types) {
    for (const EventType& type : types)
        makers.insert(type.name, [](const Samples& samples) { return samples.record<T>(); });
}

// The server's own notices have no declaration of their own: they carry the room's records.
Object snapshot(const Samples& samples) {
    // One record fills every user's place below, so all the roles fall to the same user, and
    // roomUserList and roomVideoList each hold that user twice.
    const Value user = samples.record<User>();
    // The whiteboard page keeps the fixed id "1", whatever id the Samples carries, and
    // endRoomTiming is a number rather than text.
    return {{"room", samples.record<Room>()},
            {"user", user},
            {"serverUser", user},
            {"onMicUser", user},
            {"shareScreenUser", user},
            {"serverHandwrite", user},
            {"micHandwrite", user},
            {"roomUserList", List{user, user}},
            {"roomVideoList", List{user, user}},
            {"roomMessageList", List{samples.record<Message>(), samples.record<Message>()}},
            {"roomWbPageList", List{Object{{"id", "1"}, {"name", "1"}}}},
            {"currentShareFile", samples.record<ShareFile>()},
            {"currentVote", samples.record<Vote>()},
            {"voteOptions", List{samples.record<VoteOption>()}},
            {"endRoomTiming", 30}};
}

// The room's fields lie at the top level here, with the user beside them, whereas snapshot and
// proxyUpdate nest them under "room".
Object joinNotice(const Samples& samples) {
    Object notice = samples.record<Room>();
    notice.set("user", samples.record<User>()).set("endRoomTiming", 30);
    return notice;
}

// Carries no room, and errorClass is the text "1", not a number.
Object leaveNotice(const Samples& samples) {
    return {{"user", samples.record<User>()}, {"errorClass", "1"}};
}

Object proxyUpdate(const Samples& samples) {
    return {{"room", samples.record<Room>()}};
}

// The table is built on the first call and not at program start, so event constants defined in
// other source files are initialised by then, as long as nothing calls this during static
// initialisation. Afterwards it is const and lookups only read it.
const QHash<QString, Maker>& makers() {
    static const QHash<QString, Maker> table = [] {
        // Inside the lambda this local hides the function of the same name.
        QHash<QString, Maker> makers;
        // All three tab events get the same full record, and nothing in it tells adding from
        // selecting. A further type needs its name in one of these lists, or Samples::of falls
        // back to its bare user object.
        add<WhiteBoardTabEvent>(makers, {WhiteBoardTabEvent::ADD_TAB_EVENT, WhiteBoardTabEvent::DELETE_TAB_EVENT,
                                         WhiteBoardTabEvent::SELECT_TAB_EVENT});
        add<ScaleEvent>(makers, {ScaleEvent::SCALE_EVENT});
        add<ShareFileEvent>(makers,
                            {ShareFileEvent::SHARE_FILE_ADD_EVENT, ShareFileEvent::SHARE_FILE_REMOVE_EVENT,
                             ShareFileEvent::SHARE_FILE_PRIVATE_EVENT, ShareFileEvent::SHARE_FILE_PUBLIC_EVENT,
                             ShareFileEvent::SHARE_FILE_EDIT_EVENT, ShareFileEvent::SHARE_FILE_ADD_CURRENT_EVENT,
                             ShareFileEvent::SHARE_FILE_REMOVE_CURRENT_EVENT});
        add<VoteEvent>(makers, {VoteEvent::SEND_VOTE_EVENT, VoteEvent::VOTE_EVENT, VoteEvent::RESULT_VOTE_EVENT,
                                VoteEvent::END_VOTE_EVENT});
        add<MessageEvent>(makers, {MessageEvent::MESSAGE_EVENT, MessageEvent::DELETE_MESSAGE_EVENT});
        add<ForbidPrivateChatEvent>(makers, {ForbidPrivateChatEvent::FORBID_PRIVATE_CHAT_EVENT});
        add<EditRoomEvent>(makers, {EditRoomEvent::EDIT_ROOM_EVENT});
        add<LockEvent>(makers, {LockEvent::LOCK_EVENT});
        add<DissolveEvent>(makers, {DissolveEvent::DISSOLVE_EVENT});
        add<KickEvent>(makers, {KickEvent::KICK_EVENT});
        add<SwitchLineEvent>(makers, {SwitchLineEvent::SWITCH_LINE_EVENT});
        add<DisconnectEvent>(makers, {DisconnectEvent::DISCONNECT_EVENT});
        add<LimitDeviceEvent>(makers,
                              {LimitDeviceEvent::LIMIT_VIDEO_EVENT, LimitDeviceEvent::LIMIT_AUDIO_EVENT,
                               LimitDeviceEvent::LIMIT_ALL_VIDEO_EVENT, LimitDeviceEvent::LIMIT_ALL_AUDIO_EVENT});
        add<LimitMessageEvent>(makers,
                               {LimitMessageEvent::LIMIT_MESSAGE_EVENT, LimitMessageEvent::LIMIT_ALL_MESSAGE_EVENT});
        add<LimitManageEvent>(makers, {LimitManageEvent::LIMIT_MANAGE_EVENT});
        add<ControlVideoEvent>(makers, {ControlVideoEvent::CONTROL_VIDEO_EVENT});
        add<ListenEvent>(makers, {ListenEvent::LISTEN_EVENT});
        add<BufferEvent>(makers, {BufferEvent::BUFFER_EVENT});
        add<DibblingEvent>(makers, {DibblingEvent::DIBBLING_EVENT});
        add<CallEvent>(makers, {CallEvent::CALL_EVENT, CallEvent::SEND_CALL_EVENT});
        add<MonitorEvent>(makers, {MonitorEvent::MONITOR_EVENT});
        add<AutoMicEvent>(makers, {AutoMicEvent::Auto_MIC_EVENT});
        add<QueueMicEvent>(makers, {QueueMicEvent::QUEUE_MIC_EVENT});
        add<OnMicEvent>(makers, {OnMicEvent::ON_MIC_UP_EVENT, OnMicEvent::ON_MIC_DOWN_EVENT});
        add<HugVideoEvent>(makers, {HugVideoEvent::HUG_UP_VIDEO_EVENT, HugVideoEvent::HUG_DOWN_VIDEO_EVENT});
        add<HoldVideoEvent>(makers, {HoldVideoEvent::HOLD_UP_VIDEO_EVENT, HoldVideoEvent::HOLD_DOWN_VIDEO_EVENT});
        add<HugVideosEvent>(makers, {HugVideosEvent::HUG_VIDEOS_EVENT});
        add<HoldVideosEvent>(makers, {HoldVideosEvent::HOLD_VIDEOS_EVENT});
        add<DragVideoEvent>(makers, {DragVideoEvent::DRAG_VIDEO_EVENT});
        add<PublishEvent>(makers, {PublishEvent::PUBLISH_VIDEO_EVENT, PublishEvent::PUBLISH_AUDIO_EVENT});
        add<StreamingEvent>(makers, {StreamingEvent::STREAMING_SETTINGS_EVENT});
        add<SynchEvent>(makers, {SynchEvent::SYNCH_EVENT});
        add<SynchOperateEvent>(makers, {SynchOperateEvent::SYNCH_OPERATE_EVENT});
        add<RollcallEvent>(makers, {RollcallEvent::SEND_ROLLCALL_EVENT, RollcallEvent::ROLLCALL_EVENT,
                                    RollcallEvent::END_ROLLCALL_EVENT, RollcallEvent::SAVE_ROLLCALL_EVENT});
        add<ScreenCapEvent>(makers, {ScreenCapEvent::SCREENCAP_EVENT, ScreenCapEvent::PHOTOGRAPH_SCREENCAP_EVENT,
                                     ScreenCapEvent::SAVE_SCREENCAP_EVENT, ScreenCapEvent::ERROR_SCREENCAP_EVENT});
        add<HandwriteEvent>(makers, {HandwriteEvent::HANDWRITE_EVENT, HandwriteEvent::PHOTOGRAPH_HANDWRITE_EVENT,
                                     HandwriteEvent::SAVE_HANDWRITE_EVENT, HandwriteEvent::ERROR_HANDWRITE_EVENT});
        add<ChangeModeEvent>(makers, {ChangeModeEvent::CHANGE_MODE_EVENT});
        add<ChangeLayoutEvent>(makers,
                               {ChangeLayoutEvent::CHANGE_LAYOUT_EVENT, ChangeLayoutEvent::CHANGE_VIDEOS_LAYOUT_EVENT});
        add<PollingEvent>(
            makers, {PollingEvent::POLLING_EVENT, PollingEvent::START_POLLING_EVENT, PollingEvent::END_POLLING_EVENT});
        add<RemoteSettingEvent>(makers, {RemoteSettingEvent::REMOTE_SETTING_EVENT});
        // These four are entered directly because their functions already have Maker's signature
        // and no single record class describes their content.
        makers.insert(LOAD_ROOM_DATA_EVENT.name, snapshot);
        makers.insert(ONLINE_NOTIFY_EVENT.name, joinNotice);
        makers.insert(LEAVE_NOTIFY_EVENT.name, leaveNotice);
        makers.insert(UPDATE_ROOM_PROXY_EVENT.name, proxyUpdate);
        return makers;
    }();
    return table;
}

} // namespace

Object Samples::of(const QString& red5Type) const {
    // For an unknown name value() returns a null pointer, without adding an entry.
    const Maker maker = makers().value(red5Type);
    // With the id "7", an unknown type yields a user record and the userID "7"; a listed type gets
    // just what its maker returns.
    return maker ? maker(*this) : Object{{"user", record<User>()}, {"userID", m_id}};
}

// Decides which textual fields carry the id instead of "1". The match is case-sensitive: "id",
// "userID" and "userId" qualify, "userid" and "valid" do not. It goes by the name alone, so a
// "roomID" gets the same id as a "userID".
bool Samples::isId(const char* name) {
    const QString field = QString::fromLatin1(name);
    return field == u"id" || field.endsWith(u"ID") || field.endsWith(u"Id");
}

} // namespace parlobox
