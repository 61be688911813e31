/*
 * Keeps the attendee's window for one roll call at a time. show() remembers the starter, whom
 * sign() names in its answer along with the own user's details; answering also closes the window
 * and ends its timer.
 */
#include "client/rollcall/RollcallSign.h"

#include "client/core/Core.h"
#include "client/rollcall/RollcallEvent.h"

namespace parlobox {

RollcallSign::RollcallSign(Core& core) : m_core(core), m_closeTimer(core.clock) {}

void RollcallSign::show(const Text& starter, int countdown) {
    open = true;
    sendUserID = starter;
    // The timer belongs to one roll call, so that an earlier one cannot close this.
    m_closeTimer.stop();
    // Widening before the multiplication avoids an overflow: 3000000 seconds make 3000000000
    // milliseconds, more than a 32-bit int holds. With 0 or less the window stays until close() or
    // sign().
    if (countdown > 0)
        m_closeTimer.startOnce(Milliseconds(qint64(countdown) * 1000), [this] { open = false; });
}

void RollcallSign::close() {
    m_closeTimer.stop();
    open = false;
}

void RollcallSign::sign() {
    const User& self = m_core.model.self();
    m_core.bus.dispatch(RollcallEvent::ROLLCALL_EVENT, RollcallEvent{.sendUserID = sendUserID,
                                                                     .userID = self.id(),
                                                                     .userAccount = self.account(),
                                                                     .userName = self.name(),
                                                                     .user = m_core.model.live.currentUser()});
    close();
}

} // namespace parlobox
