#pragma once

#include "client/core/QmliveController.h"
#include "client/core/User.h"

namespace parlobox {

/// Asks for another room mode. The server's answer adds the new wall as `users`.
struct ChangeModeEvent {
    static constexpr EventType CHANGE_MODE_EVENT{"changeModeEvent"};

    double roomMode = NaN;
    Text layout;
    Text operatorID;
    Text operatorType;

    void fields(auto&& visit) {
        visit("roomMode", roomMode);
        visit("layout", layout);
        visit("operatorID", operatorID);
        visit("operatorType", operatorType);
    }
};

/// Asks for another grid on the current wall. The server's answer adds the renumbered wall as `users`.
struct ChangeLayoutEvent {
    static constexpr EventType CHANGE_LAYOUT_EVENT{"changeLayoutEvent"};
    static constexpr EventType CHANGE_VIDEOS_LAYOUT_EVENT{"changeVideosLayoutEvent"};

    Text layout;
    Text operatorID;
    Text operatorType;

    void fields(auto&& visit) {
        visit("layout", layout);
        visit("operatorID", operatorID);
        visit("operatorType", operatorType);
    }
};

/// Starts, advances or ends the rotation. A step goes out with the picks alone and comes back as the whole wall.
struct PollingEvent {
    static constexpr EventType POLLING_EVENT{"pollingEvent"};
    static constexpr EventType START_POLLING_EVENT{"startPollingEvent"};
    static constexpr EventType END_POLLING_EVENT{"endPollingEvent"};

    int pollingLength = 0;
    Value users; ///< A list in a step, otherwise null.

    void fields(auto&& visit) {
        visit("pollingLength", pollingLength);
        visit("users", users);
    }
};

/// A command for another user's devices, or his reply to one.
struct RemoteSettingEvent {
    static constexpr EventType REMOTE_SETTING_EVENT{"remoteSettingEvent"};

    Text settingCode;
    Text settingUserID; ///< The sender.
    Text settingValue;
    Text userID; ///< The user addressed.
    Value settingObject;

    void fields(auto&& visit) {
        visit("settingCode", settingCode);
        visit("settingUserID", settingUserID);
        visit("settingValue", settingValue);
        visit("userID", userID);
        visit("settingObject", settingObject);
    }
};

} // namespace parlobox
