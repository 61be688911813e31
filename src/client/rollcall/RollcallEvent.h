#pragma once

#include "client/core/QmliveController.h"
#include "client/core/User.h"

namespace parlobox {

/// A roll call: its start, each sign-in, its end and the request for its result file.
struct RollcallEvent {
    static constexpr EventType SEND_ROLLCALL_EVENT{"sendRollcallEvent"};
    static constexpr EventType ROLLCALL_EVENT{"rollcallEvent"};
    static constexpr EventType END_ROLLCALL_EVENT{"endRollcallEvent"};
    static constexpr EventType SAVE_ROLLCALL_EVENT{"saveRollcallEvent"};

    Text sendUserID; ///< Who started it.
    Text sendUserName;
    Text userID; ///< Who signs in.
    Text userAccount;
    Text userName;
    UserPtr user;
    int countdown = 0; ///< Seconds for signing in.
    Text fileName;     ///< Filled by the server.
    Text result;       ///< The result line, in the starter's language.
    Text sendSignTime; ///< Filled by the server.
    Text signTimeTitle;
    Text accountTitle;
    Text nameTitle;

    void fields(auto&& visit) {
        visit("sendUserID", sendUserID);
        visit("sendUserName", sendUserName);
        visit("userID", userID);
        visit("userAccount", userAccount);
        visit("userName", userName);
        visit("user", user);
        visit("countdown", countdown);
        visit("fileName", fileName);
        visit("result", result);
        visit("sendSignTime", sendSignTime);
        visit("signTimeTitle", signTimeTitle);
        visit("accountTitle", accountTitle);
        visit("nameTitle", nameTitle);
    }
};

} // namespace parlobox
