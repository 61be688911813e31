#pragma once

#include "client/stage/Arrangement.h"
#include "client/stage/Floor.h"
#include "client/stage/HugVideoHandlerCommand.h"
#include "client/stage/Listening.h"
#include "client/stage/RemoteSettingHandlerCommand.h"
#include "client/stage/RoomSwitches.h"
#include "client/stage/Seating.h"
#include "client/stage/StageContext.h"
#include "client/stage/UserFlags.h"
#include "client/stage/UserPicker.h"

namespace parlobox {

/// Who speaks and who is on the wall; bans, rights and room modes.
class Stage {
public:
    Stage(Core& core, Streams& streams, Wall& wall);
    Stage(const Stage&) = delete;

    StageContext context;
    Floor floor;
    Seating discuss;
    Seating venue;
    UserPicker picker;
    Listening listening;
    Arrangement arrangement;
    UserFlags userFlags;

    // The room screen's buttons. The tests read Observables, so a button can be bound to them.
    bool micButtonActs() const;
    void pressMicButton();
    bool venueButtonActs() const;
    void pressVenueButton();
    /// Opens the picker of the room's mode, for a manager.
    void invite();

    /// The stage's share of the rebuild, after the wall's: the own place and stream, a visitor's countdown, and the
    /// request to go on stage that some rooms make on entry.
    void reInit(const Value& snapshot);
    void userLeft(const Text& id);

private:
    void reInitTrain();
    void reInitWall(Seating& seating);

    HugVideoHandlerCommand m_hugVideoHandler;
    HugVideoHandlerCommand m_holdVideoHandler;
    RoomSwitches m_roomSwitches;
    RemoteSettingHandlerCommand m_remoteSettingHandler;
};

} // namespace parlobox
