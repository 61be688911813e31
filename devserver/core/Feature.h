#pragma once

#include "devserver/core/Room.h"

#include <QObject>

namespace parlobox::devserver {

/// The server's side of one feature. Its constructor takes the Service and registers its messages, actions and routes;
/// what it keeps for a room lives in Room::state().
class Feature : public QObject {
public:
    /// Before anyone is told, so the member's record may still be amended.
    virtual void onJoin(Room& /*room*/, Member& /*member*/) {}
    virtual void addToSnapshot(Room& /*room*/, const Member& /*receiver*/, Object& /*snapshot*/) {}
    /// The member is out of the room and the others know it: free whatever it held.
    virtual void onLeave(Room& /*room*/, const Member& /*member*/) {}
    /// The speaker's turn has ended, and with it whatever he shared.
    virtual void onFloorLost(Room& /*room*/, const Member& /*speaker*/) {}
    /// The room's record holds the new mode. Clients end all sharing on their own.
    virtual void onModeChange(Room& /*room*/) {}
};

} // namespace parlobox::devserver
