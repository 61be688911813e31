#pragma once

#include "client/core/QmliveController.h"

// The messages about who is in the room and how the room is set up.
namespace parlobox {

// Only the server sends these. A field that they lack means something, so their handlers read them as they come.
inline constexpr EventType LOAD_ROOM_DATA_EVENT{"loadRoomDataEvent"};
inline constexpr EventType ONLINE_NOTIFY_EVENT{"onlineNotifyEvent"};
inline constexpr EventType LEAVE_NOTIFY_EVENT{"leaveNotifyEvent"};
inline constexpr EventType UPDATE_ROOM_PROXY_EVENT{"updateRoomProxyEvent"};

struct EditRoomEvent {
    static constexpr EventType EDIT_ROOM_EVENT{"editRoomEvent"};

    Text editType;
    Text editData;

    void fields(auto&& visit) {
        visit("editType", editType, NEEDED);
        visit("editData", editData);
    }
};

struct LockEvent {
    static constexpr EventType LOCK_EVENT{"lockEvent"};

    Text operatorType;
    double lock = NaN;

    void fields(auto&& visit) {
        visit("operatorType", operatorType);
        visit("lock", lock, NEEDED);
    }
};

struct DissolveEvent {
    static constexpr EventType DISSOLVE_EVENT{"dissolveEvent"};

    double lock = NaN; ///< 1 dissolves the room; 0 only unlocks it.
    Text msg;

    void fields(auto&& visit) {
        visit("lock", lock, NEEDED);
        visit("msg", msg);
    }
};

struct KickEvent {
    static constexpr EventType KICK_EVENT{"kickEvent"};

    Text operatorType;
    Text userID;

    void fields(auto&& visit) {
        visit("operatorType", operatorType);
        visit("userID", userID, NEEDED);
    }
};

struct SwitchLineEvent {
    static constexpr EventType SWITCH_LINE_EVENT{"switchLineEvent"};

    Text rtmp;
    Text userID;

    void fields(auto&& visit) {
        visit("rtmp", rtmp, NEEDED);
        visit("userID", userID);
    }
};

} // namespace parlobox
