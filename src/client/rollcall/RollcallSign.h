#pragma once

#include "client/core/User.h"
#include "platform/system/Clock.h"

namespace parlobox {

struct Core;

/// The window in which an attendee answers a roll call.
class RollcallSign : public QObject {
    Q_OBJECT

public:
    explicit RollcallSign(Core& core);

    Observable<bool> open;
    /// Whose roll call is answered.
    Text sendUserID = "";

    /// A countdown above 0 closes the window when it runs out. A later roll call replaces the earlier one's timer.
    void show(const Text& starter, int countdown = 0);
    void close();
    void sign();

private:
    Core& m_core;
    Timer m_closeTimer;
};

} // namespace parlobox
