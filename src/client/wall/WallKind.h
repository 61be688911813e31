#pragma once

#include "client/core/QmliveController.h"
#include "client/core/Room.h"
#include "client/streams/VideoView.h"
#include "client/wall/Grid.h"

namespace parlobox {

/// All that tells the Discuss wall from the Venue wall.
struct WallKind {
    double roomMode;
    VideoView::Type videoType;
    Observable<Text> Room::* layout;
    std::span<const Grid> grids;

    QSize (*unit)(const Grid& grid, QSizeF area, bool fill);
    int gap;

    EventType changeLayoutEvent;
    const char* tooSmallKey; ///< The refusal of a layout with too few cells.
    /// The wall takes the whole room: a pick switches to it without waiting for the server, and a layout must
    /// always have room for everybody, not only when it is a smaller one.
    bool fillsRoom;
    bool pollingSkipsHeld; ///< The rotation passes over a held user even if no cell shows him.

    static const WallKind& discuss();
    static const WallKind& venue();
};

} // namespace parlobox
