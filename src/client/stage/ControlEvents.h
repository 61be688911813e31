#pragma once

#include "client/core/QmliveController.h"

// Bans and room switches. Other kinds of client set them; this one only obeys.
namespace parlobox {

struct LimitEvent {
    Text operatorType;
    Text userID;        ///< Who is concerned or, when that is everybody, who gave the order.
    double limit = NaN; ///< 1 bans or withdraws; anything else allows.

    void fields(auto&& visit) {
        visit("operatorType", operatorType);
        visit("userID", userID);
        visit("limit", limit);
    }
};

struct LimitDeviceEvent : LimitEvent {
    static constexpr EventType LIMIT_VIDEO_EVENT{"limitVideoEvent"};
    static constexpr EventType LIMIT_AUDIO_EVENT{"limitAudioEvent"};
    static constexpr EventType LIMIT_ALL_VIDEO_EVENT{"limitAllVideoEvent"};
    static constexpr EventType LIMIT_ALL_AUDIO_EVENT{"limitAllAudioEvent"};
};

struct LimitMessageEvent : LimitEvent {
    static constexpr EventType LIMIT_MESSAGE_EVENT{"limitMessageEvent"};
    static constexpr EventType LIMIT_ALL_MESSAGE_EVENT{"limitAllMessageEvent"};
};

struct LimitManageEvent : LimitEvent {
    static constexpr EventType LIMIT_MANAGE_EVENT{"limitManageEvent"};
};

/// Whether the cameras stay visible while something is shared.
struct ControlVideoEvent {
    static constexpr EventType CONTROL_VIDEO_EVENT{"controlVideoEvent"};

    Text controlType; ///< "hw" means the handwriting boards, anything else the shared screen.
    double videoFlag = NaN;

    void fields(auto&& visit) {
        visit("controlType", controlType);
        visit("videoFlag", videoFlag);
    }
};

struct ListenEvent {
    static constexpr EventType LISTEN_EVENT{"listenEvent"};

    Text operatorType;
    double listenFlag = NaN;
    double listenTime = NaN; ///< Seconds.

    void fields(auto&& visit) {
        visit("operatorType", operatorType);
        visit("listenFlag", listenFlag);
        visit("listenTime", listenTime);
    }
};

struct BufferEvent {
    static constexpr EventType BUFFER_EVENT{"bufferEvent"};

    Text operatorType;
    double bufferTime = NaN; ///< Tenths of a second.

    void fields(auto&& visit) {
        visit("operatorType", operatorType);
        visit("bufferTime", bufferTime);
    }
};

/// Allows or forbids on-demand playback.
struct DibblingEvent {
    static constexpr EventType DIBBLING_EVENT{"dibblingEvent"};

    Text operatorType;
    double dibbling = NaN;

    void fields(auto&& visit) {
        visit("operatorType", operatorType);
        visit("dibbling", dibbling);
    }
};

/// Allows or forbids calls, or calls the user who is sharing his screen.
struct CallEvent {
    static constexpr EventType CALL_EVENT{"callEvent"};
    static constexpr EventType SEND_CALL_EVENT{"sendCallEvent"};

    Text operatorType;
    double callFlag = NaN;
    Text callID;
    Text sendID;
    Text sendName;

    void fields(auto&& visit) {
        visit("operatorType", operatorType);
        visit("callFlag", callFlag);
        visit("callID", callID);
        visit("sendID", sendID);
        visit("sendName", sendName);
    }
};

struct MonitorEvent {
    static constexpr EventType MONITOR_EVENT{"monitorEvent"};

    Text operatorType;
    double monitoringFlag = NaN;

    void fields(auto&& visit) {
        visit("operatorType", operatorType);
        visit("monitoringFlag", monitoringFlag);
    }
};

} // namespace parlobox
