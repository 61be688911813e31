/*
 * Watches the stage's user picker and countdown and creates the window for each when it first
 * becomes active. Nothing is shown or hidden here, since the windows observe the same state
 * themselves.
 */
#include "ui/stage/StageWindows.h"

#include "client/stage/Stage.h"
#include "ui/stage/UIListeningWin.h"
#include "ui/stage/UIUserPickerWin.h"

namespace parlobox {

StageWindows::StageWindows(PopupLayer& layer, Core& core, Stage& stage, QObject* parent) : QObject(parent) {
    UserPicker& picker = stage.picker;
    observe(
        this, [&picker] { return picker.isOpen(); },
        [this, &layer, &core, &picker](bool open) {
            // A window that still exists is left alone; one that was deleted has turned the
            // QPointer null and is made again at the next opening.
            if (open && !m_uiUserPickerWin)
                m_uiUserPickerWin = new UIUserPickerWin(layer, core, picker);
        });
    Listening& listening = stage.listening;
    observe(
        this, [&listening] { return listening.isCounting(); },
        [this, &layer, &core, &listening](bool counting) {
            if (counting && !m_uiListeningWin)
                m_uiListeningWin = new UIListeningWin(layer, core, listening);
        });
}

} // namespace parlobox
