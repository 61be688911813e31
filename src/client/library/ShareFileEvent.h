#pragma once

#include "client/core/QmliveController.h"
#include "client/core/ShareFile.h"

namespace parlobox {

/// Announces a change of the room's files, or of the file that its player shows. The sender's own lists change
/// like everybody's: when the message comes back.
struct ShareFileEvent {
    static constexpr EventType SHARE_FILE_ADD_EVENT{"addShareFileEvent"};
    static constexpr EventType SHARE_FILE_REMOVE_EVENT{"removeShareFileEvent"};
    static constexpr EventType SHARE_FILE_PRIVATE_EVENT{"privateShareFileEvent"};
    static constexpr EventType SHARE_FILE_PUBLIC_EVENT{"publicShareFileEvent"};
    static constexpr EventType SHARE_FILE_EDIT_EVENT{"editShareFileEvent"};
    static constexpr EventType SHARE_FILE_ADD_CURRENT_EVENT{"addCurrentShareFileEvent"};
    /// Goes out without a file; the server attaches the one that it withdraws.
    static constexpr EventType SHARE_FILE_REMOVE_CURRENT_EVENT{"removeCurrentShareFileEvent"};

    ShareFilePtr shareFile;

    void fields(auto&& visit) { visit("shareFile", shareFile); }
};

} // namespace parlobox
