/*
 * Runs two repeating timers, one that warns of the meeting's end and then ends the stay, and one
 * that reports presence to the service. Both stop when the stay ends.
 */
#include "client/session/RoomTimers.h"

#include "client/core/Core.h"

namespace parlobox {

RoomTimers::RoomTimers(Core& core) : m_core(core), m_endRoomInt(core.clock), m_onlineTimer(core.clock) {
    connect(&core.stay, &Stay::ended, this, [this] {
        m_endRoomInt.stop();
        m_onlineTimer.stop();
    });
}

void RoomTimers::endRoomInterval(double endRoomTiming) {
    m_endRoomTiming = endRoomTiming;
    m_endRoomInt.stop();
    m_endRoomInt.start(1min, [this] { countDown(); });
    // The first minute is taken off at once: 2 becomes 1 and warns now, 0 follows after a minute,
    // and after two minutes -1 ends the stay. It runs after start(), because it may stop the
    // timer.
    countDown();
}

void RoomTimers::startOnlineTimer() {
    const RoomInfo& info = m_core.model.roomInfo;
    const User& self = m_core.model.self();
    // No report without a positive rate or for visitors; type 1 limits it to the host.
    if (info.onlineRate <= 0 || self.visitor() != 0 || (info.onlineType == 1 && !self.isServer()))
        return;
    m_onlineTimer.start(std::chrono::minutes(info.onlineRate), [this] {
        m_core.proxy.call({.action = "onlineTime", .params = {{"roomID", m_core.model.room().id()}}, .asUser = true},
                          this);
    });
}

void RoomTimers::countDown() {
    if (m_core.model.room().endRoomTime().isEmpty()) {
        m_endRoomInt.stop();
        return;
    }
    m_endRoomTiming -= 1;
    if (m_endRoomTiming == 1)
        emit m_core.notices.systemLine(m_core.lang.getStrings("UIRoom_MeetingWillEnd", 1));
    if (m_endRoomTiming < 0)
        emit m_core.stay.expel(m_core.lang.getString("UIRoom_MeetingEnd"));
}

} // namespace parlobox
