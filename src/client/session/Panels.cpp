/*
 * Keeps the shown panel and the mirrored operation codes in step through one table, read in both
 * directions. A local choice sets the view and then dispatches its code; an incoming code sets the
 * view alone.
 */
#include "client/session/Panels.h"

#include "client/core/Core.h"

namespace parlobox {

namespace {

constexpr std::pair<Panel, const char*> OPERATIONS[] = {{Panel::WhiteBoard, "selectWhiteBoard"},
                                                        {Panel::ShareScreen, "selectShareScreen"},
                                                        {Panel::Handwrite, "selectHandwrite"},
                                                        {Panel::Player, "selectPlayer"}};

} // namespace

Panel panelOf(const Text& operateCode) {
    for (const auto& [panel, code] : OPERATIONS)
        if (operateCode == code)
            return panel;
    return Panel::WhiteBoard;
}

Panels::Panels(Core& core) : m_core(core) {
    // The handlers write to the view directly, since going through show() would dispatch the
    // received operation again.
    for (const auto& operation : OPERATIONS)
        core.mirroring.onOperation(operation.second,
                                   [&core, panel = operation.first](const Value&) { core.model.view.panel = panel; });
}

void Panels::show(Panel panel) {
    m_core.model.view.panel = panel;
    for (const auto& [each, code] : OPERATIONS)
        if (each == panel)
            m_core.mirroring.dispatcherSynchOperateEvent(code);
}

} // namespace parlobox
