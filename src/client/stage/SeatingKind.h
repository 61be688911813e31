#pragma once

#include "client/core/QmliveController.h"
#include "client/core/RoomInfo.h"

namespace parlobox {

class Wall;
class WallArea;

/// All that tells being put on the Discuss wall ("hug") from being put on the Venue wall ("hold").
struct SeatingKind {
    WallArea Wall::* area;
    EventType up;
    EventType down;
    EventType wholeWall;
    double RoomInfo::* joinsOnEntry;

    /// How many users the wall takes, in the form that a refusal quotes.
    Value (*limit)(const Wall& wall);
    const char* fullKey;
    /// What the picker's confirm says to an empty choice; null where the picker has no confirm.
    const char* selectOneKey;
    /// What the sender reads in the chat; null for nothing.
    const char* putUpKey;
    const char* takenDownKey;

    /// Which direction of the own toggle must wait between two uses. A recording locks a toggle that guards the way up.
    bool guardsWayUp;
    bool putUpClearsShareScreenFlag;
    bool wholeWallResetsRows;

    static const SeatingKind& discuss();
    static const SeatingKind& venue();
};

} // namespace parlobox
