#pragma once

#include "client/rollcall/RollcallEvent.h"
#include "client/rollcall/RollcallInfo.h"
#include "client/rollcall/RollcallSign.h"

#include <QObject>

namespace parlobox {

struct Core;

/// Roll calls, from the countdown to the export. The server counts and writes the file; this follows its messages.
class Rollcall : public QObject {
    Q_OBJECT

public:
    explicit Rollcall(Core& core);

    /// This client's manager window has a roll call running.
    Observable<bool> rollcallFlag;
    /// The last result file; "" when there is none.
    Observable<QString> rollcallFileName;
    /// Users asked in the last roll call that ended, and those of them who signed in.
    Observable<int> rollcallTotal;
    Observable<int> rollcallSignTotal;

    RollcallInfo uiRollcallInfoWin;
    RollcallSign uiRollcallWin;

    /// The application menu's entry.
    void showRollcallWin();

private:
    void onSendRollcall(const RollcallEvent& message);
    void onEndRollcall(const Value& message);
    void onSaveRollcall(const RollcallEvent& message);
    void forget();

    Core& m_core;
};

} // namespace parlobox
