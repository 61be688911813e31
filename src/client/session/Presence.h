#pragma once

#include "client/core/User.h"

namespace parlobox {

struct Core;
struct Features;
class RoomTimers;

/// Joins and leaves. One user may hold several connections; he has left when the last of them has.
class Presence {
public:
    Presence(Core& core, const Features& features, RoomTimers& timers);

private:
    void onJoin(const Value& message);
    void takeRoomValues(const Value& message);
    void list(const User& joiner);
    void refreshHostAndSpeaker(const UserPtr& joiner);

    void onLeave(const Value& message);
    /// True when the user is still there through another connection.
    bool unlist(const User& leaver);

    Core& m_core;
    const Features& m_features;
    RoomTimers& m_timers;
};

} // namespace parlobox
