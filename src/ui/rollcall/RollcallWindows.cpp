/*
 * Makes each roll-call window when its model first opens, then keeps it: later openings find the
 * pointer set and make nothing. Should a window be destroyed, its QPointer turns null and the next
 * opening makes a new one.
 */
#include "ui/rollcall/RollcallWindows.h"

#include "client/rollcall/Rollcall.h"
#include "ui/rollcall/UIRollcallInfoWin.h"
#include "ui/rollcall/UIRollcallWin.h"

namespace parlobox {

RollcallWindows::RollcallWindows(PopupLayer& layer, Core& core, Rollcall& rollcall, QObject* parent) : QObject(parent) {
    observe(this, rollcall.uiRollcallInfoWin.open, [this, &layer, &core, &rollcall](bool open) {
        if (open && !m_uiRollcallInfoWin)
            m_uiRollcallInfoWin = new UIRollcallInfoWin(layer, core, rollcall);
    });
    observe(this, rollcall.uiRollcallWin.open, [this, &layer, &core, &rollcall](bool open) {
        if (open && !m_uiRollcallWin)
            m_uiRollcallWin = new UIRollcallWin(layer, core, rollcall.uiRollcallWin);
    });
}

} // namespace parlobox
