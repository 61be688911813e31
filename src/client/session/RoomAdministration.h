#pragma once

#include "client/session/RoomEvents.h"

namespace parlobox {

struct Core;

/// Edits, locks, dissolves and kicks. No screen of this client sends them, but it speaks both sides.
class RoomAdministration {
public:
    explicit RoomAdministration(Core& core);

    void httpEditRoom(const QString& editType, const QString& editData);
    void httpDissolveProxy(double lock, const QString& msg = {});
    /// Asks before it sends.
    void kickHandle(const QString& userID);

private:
    void onEdit(const EditRoomEvent& event);
    void onLock(const LockEvent& event);
    void onDissolve(const DissolveEvent& event);
    void onKick(const KickEvent& event);

    Core& m_core;
};

} // namespace parlobox
