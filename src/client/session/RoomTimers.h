#pragma once

#include "platform/system/Clock.h"

namespace parlobox {

struct Core;

/// The countdown to the end of the meeting, and the report of the time spent in it. Both end with the stay.
class RoomTimers : public QObject {
public:
    explicit RoomTimers(Core& core);

    /// Counts down anew, by the minute, if the room has an end time.
    void endRoomInterval(double endRoomTiming);
    /// Starts the report, if the room wants one from this user.
    void startOnlineTimer();

private:
    void countDown();

    Core& m_core;
    Timer m_endRoomInt;
    Timer m_onlineTimer;
    double m_endRoomTiming = 0;
};

} // namespace parlobox
