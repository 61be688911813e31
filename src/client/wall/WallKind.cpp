/*
 * Builds the two constant descriptions that WallArea works from, each on its first call. They are
 * static because WallArea keeps only a reference to its kind.
 */
#include "client/wall/WallKind.h"

#include "client/wall/WallEvents.h"

namespace parlobox {

const WallKind& WallKind::discuss() {
    // Designated initialisers must follow the order of the fields in WallKind. The lambda drops
    // the fill argument, which discussUnit() does not take.
    static const WallKind kind{
        .roomMode = ROOM_MODE_1,
        .videoType = VideoView::Type::Video,
        .layout = &Room::roomLayout,
        .grids = discussGrids(),
        .unit = [](const Grid& grid, QSizeF area, bool) { return discussUnit(grid, area); },
        .gap = 0,
        .changeLayoutEvent = ChangeLayoutEvent::CHANGE_LAYOUT_EVENT,
        .tooSmallKey = "UIRoom_OverVideoUser",
        .fillsRoom = false,
        .pollingSkipsHeld = false,
    };
    return kind;
}

const WallKind& WallKind::venue() {
    // The grids must end with the largest, as WallArea makes its cells by the last one.
    static const WallKind kind{
        .roomMode = ROOM_MODE_2,
        .videoType = VideoView::Type::Videos,
        .layout = &Room::videosLayout,
        .grids = venueGrids(),
        .unit = venueUnit,
        .gap = 1,
        .changeLayoutEvent = ChangeLayoutEvent::CHANGE_VIDEOS_LAYOUT_EVENT,
        .tooSmallKey = "UIVideos_OverVideos",
        .fillsRoom = true,
        .pollingSkipsHeld = true,
    };
    return kind;
}

} // namespace parlobox
