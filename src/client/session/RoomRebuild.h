#pragma once

#include "platform/amf/Value.h"
#include "platform/system/Observable.h"

namespace parlobox {

struct Core;
struct Features;
class RoomTimers;
class Screen;

/// Builds the room from the snapshot that follows every chat connection, a reconnect too.
class RoomRebuild : public QObject {
public:
    RoomRebuild(Core& core, const Features& features, RoomTimers& timers, Screen& screen);

    /// The room stays covered for a moment after its first rebuild, while pictures and streams arrive.
    Observable<bool> revealed;

private:
    void onSnapshot(const Value& snapshot);
    void reInit(const Value& snapshot);
    void greet();
    void fitWindowSizes();

    Core& m_core;
    const Features& m_features;
    RoomTimers& m_timers;
    Screen& m_screen;
};

} // namespace parlobox
