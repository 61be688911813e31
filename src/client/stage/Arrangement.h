#pragma once

#include "client/core/User.h"

namespace parlobox {

struct DragVideoEvent;
class Floor;
struct StageContext;
class UserPicker;
class WallArea;

/// The shape of the stage: the room's mode, the wall's layout and who has which cell.
class Arrangement {
public:
    Arrangement(StageContext& stage, Floor& floor, UserPicker& picker);

    /// The Train button. The other two modes are chosen with a layout: see WallArea::setLayout().
    void requestTrainMode();

private:
    void changeMode(const Value& message);
    void changeLayout(const Value& message);
    void dragVideo(const DragVideoEvent& event);
    void tearDown();
    void endAllSharing();
    void buildTrain();
    void buildWall(WallArea& area, const Text& layout);

    StageContext& m_stage;
    Floor& m_floor;
    UserPicker& m_picker;
};

} // namespace parlobox
