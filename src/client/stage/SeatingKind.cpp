#include "client/stage/SeatingKind.h"

#include "client/stage/StageEvents.h"
#include "client/wall/Wall.h"

namespace parlobox {

const SeatingKind& SeatingKind::discuss() {
    static const SeatingKind kind{
        .area = &Wall::uiVideoLayoutArea,
        .up = HugVideoEvent::HUG_UP_VIDEO_EVENT,
        .down = HugVideoEvent::HUG_DOWN_VIDEO_EVENT,
        .wholeWall = HugVideosEvent::HUG_VIDEOS_EVENT,
        .joinsOnEntry = &RoomInfo::enterOnVideoMicFlag,
        .limit = [](const Wall& wall) { return Value(wall.getLayoutNum()); },
        .fullKey = "UIUserListWin_OverMaxVideos",
        .selectOneKey = nullptr,
        .putUpKey = "UIUserListItem_YouHoldOnDiscuss",
        .takenDownKey = "UIUserListItem_YouHoldDownDiscuss",
        .guardsWayUp = true,
        .putUpClearsShareScreenFlag = true,
        .wholeWallResetsRows = true,
    };
    return kind;
}

const SeatingKind& SeatingKind::venue() {
    static const SeatingKind kind{
        .area = &Wall::uiVideosLayoutArea,
        .up = HoldVideoEvent::HOLD_UP_VIDEO_EVENT,
        .down = HoldVideoEvent::HOLD_DOWN_VIDEO_EVENT,
        .wholeWall = HoldVideosEvent::HOLD_VIDEOS_EVENT,
        .joinsOnEntry = &RoomInfo::enterOnVideosMicFlag,
        .limit = [](const Wall& wall) { return Value(wall.uiVideosLayoutArea.layoutKey().str()); },
        .fullKey = "UIUsersListWin_OverMaxVideos",
        .selectOneKey = "UIUsersListWin_SelectOneUser",
        .putUpKey = nullptr,
        .takenDownKey = nullptr,
        .guardsWayUp = false,
        .putUpClearsShareScreenFlag = false,
        .wholeWallResetsRows = false,
    };
    return kind;
}

} // namespace parlobox
