#pragma once

#include "client/session/RoomEvents.h"

namespace parlobox {

class ConnectionChain;
struct Core;
class MediaAddresses;
class Wall;

/// Follows the room, or one user, to other servers. It only closes connections: their timers open the new ones.
class LineSwitching {
public:
    LineSwitching(Core& core, MediaAddresses& addresses, ConnectionChain& connections, Wall& wall);

private:
    void onProxyUpdate(const Value& message);
    void onSwitchLine(const SwitchLineEvent& event);
    /// With `logs`, the new addresses go to the diagnostic lines.
    void moveRoomVideo(const Text& rtmptVideo, bool logs = false);
    void moveOwnVideo(const QString& rtmp);
    void relabel(const Text& userID, const QString& host);
    void announce(const char* key);

    Core& m_core;
    MediaAddresses& m_addresses;
    ConnectionChain& m_connections;
    Wall& m_wall;
};

} // namespace parlobox
