#pragma once

#include "client/core/QmliveController.h"
#include "client/core/ShareFile.h"
#include "client/core/User.h"

namespace parlobox {

/// A shared screen opens or closes; the snapshot types of the family are answered by nobody here.
struct ScreenCapEvent {
    static constexpr EventType SCREENCAP_EVENT{"screenCapEvent"};
    static constexpr EventType PHOTOGRAPH_SCREENCAP_EVENT{"photographScreenCapEvent"};
    static constexpr EventType SAVE_SCREENCAP_EVENT{"saveScreenCapEvent"};
    static constexpr EventType ERROR_SCREENCAP_EVENT{"errorScreenCapEvent"};

    UserPtr user;
    double openScreenCap = NaN; ///< 1 opens, anything else closes.
    double screenWidth = NaN;
    double screenHeight = NaN;
    Text sendUserID;
    Text acceptUserID;
    ShareFilePtr shareFile;
    Text error;

    void fields(auto&& visit) {
        visit("user", user);
        visit("openScreenCap", openScreenCap);
        visit("screenWidth", screenWidth);
        visit("screenHeight", screenHeight);
        visit("sendUserID", sendUserID);
        visit("acceptUserID", acceptUserID);
        visit("shareFile", shareFile);
        visit("error", error);
    }
};

/// A handwriting board opens or closes, or a snapshot of one is asked for and answered.
struct HandwriteEvent {
    static constexpr EventType HANDWRITE_EVENT{"handwriteEvent"};
    static constexpr EventType PHOTOGRAPH_HANDWRITE_EVENT{"photographHandwriteEvent"};
    static constexpr EventType SAVE_HANDWRITE_EVENT{"saveHandwriteEvent"};
    static constexpr EventType ERROR_HANDWRITE_EVENT{"errorHandwriteEvent"};

    UserPtr user;
    double openHandwrite = NaN; ///< 1 opens, anything else closes.
    Text sendUserID;
    Text acceptUserID;
    ShareFilePtr shareFile;
    Text error;

    void fields(auto&& visit) {
        visit("user", user, NEEDED);
        visit("openHandwrite", openHandwrite);
        visit("sendUserID", sendUserID);
        visit("acceptUserID", acceptUserID);
        visit("shareFile", shareFile);
        visit("error", error);
    }
};

} // namespace parlobox
