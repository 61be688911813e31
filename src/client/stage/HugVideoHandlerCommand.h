#pragma once

#include "client/core/User.h"

namespace parlobox {

class Floor;
struct HugVideoEvent;
struct HugVideosEvent;
class Seating;
struct StageContext;
class UserPicker;

/// Applies what the server says about who is on one of the walls, while the room is in that wall's mode.
class HugVideoHandlerCommand {
public:
    HugVideoHandlerCommand(StageContext& stage, const Seating& seating, Floor& floor, UserPicker& picker);

private:
    void putUp(const HugVideoEvent& event);
    void takeDown(const HugVideoEvent& event);
    void replaceWall(const HugVideosEvent& event);
    void leaveOwnSeat();

    StageContext& m_stage;
    const Seating& m_seating;
    Floor& m_floor;
    UserPicker& m_picker;
};

} // namespace parlobox
