#pragma once

#include "client/core/QmliveController.h"
#include "client/core/User.h"

// The messages of the floor and the walls that only the stage uses.
namespace parlobox {

struct AutoMicEvent {
    static constexpr EventType Auto_MIC_EVENT{"autoMicEvent"};

    double autoMic = NaN;

    void fields(auto&& visit) { visit("autoMic", autoMic); }
};

struct QueueMicEvent {
    static constexpr EventType QUEUE_MIC_EVENT{"queueMicEvent"};

    UserPtr user;

    void fields(auto&& visit) { visit("user", user); }
};

/// Gives the floor to `user`, or takes it from `userID`. The server's answer names the new speaker `onMicUser`.
struct OnMicEvent {
    static constexpr EventType ON_MIC_UP_EVENT{"onMicUpEvent"};
    static constexpr EventType ON_MIC_DOWN_EVENT{"onMicDownEvent"};

    Value user;
    Text userID;

    void fields(auto&& visit) {
        visit("user", user);
        visit("userID", userID);
    }
};

/// Puts `user` on the Discuss wall, or takes `userID` off it.
struct HugVideoEvent {
    static constexpr EventType HUG_UP_VIDEO_EVENT{"hugUpVideoEvent"};
    static constexpr EventType HUG_DOWN_VIDEO_EVENT{"hugDownVideoEvent"};

    Text operatorType;
    UserPtr user;
    Text userID;
    Text userName;
    Text limitPublishAudio; ///< "1" asks the user's client to start with its microphone off.

    void fields(auto&& visit) {
        visit("operatorType", operatorType);
        visit("user", user);
        visit("userID", userID);
        visit("userName", userName);
        visit("limitPublishAudio", limitPublishAudio);
    }
};

/// The same for the Venue wall.
struct HoldVideoEvent : HugVideoEvent {
    static constexpr EventType HOLD_UP_VIDEO_EVENT{"holdUpVideoEvent"};
    static constexpr EventType HOLD_DOWN_VIDEO_EVENT{"holdDownVideoEvent"};
};

/// The whole Discuss wall.
struct HugVideosEvent {
    static constexpr EventType HUG_VIDEOS_EVENT{"hugVideosEvent"};

    Text operatorID;
    Text operatorType;
    Users users;

    void fields(auto&& visit) {
        visit("operatorID", operatorID);
        visit("operatorType", operatorType);
        visit("users", users);
    }
};

/// The whole Venue wall.
struct HoldVideosEvent : HugVideosEvent {
    static constexpr EventType HOLD_VIDEOS_EVENT{"holdVideosEvent"};
};

/// Swaps two users' cells, or moves one. Each record carries the `videoIndex` that its user moves to.
struct DragVideoEvent {
    static constexpr EventType DRAG_VIDEO_EVENT{"dragVideoEvent"};

    UserPtr dragUser;
    UserPtr targetUser;
    double dragNum = NaN;
    double targetNum = NaN;

    void fields(auto&& visit) {
        visit("dragUser", dragUser);
        visit("targetUser", targetUser);
        visit("dragNum", dragNum);
        visit("targetNum", targetNum);
    }
};

} // namespace parlobox
