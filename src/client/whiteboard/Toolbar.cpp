/*
 * Opens and closes the toolbar's boxes and pickers as tools and settings are chosen.
 */
#include "client/whiteboard/Toolbar.h"

#include "client/whiteboard/IDraw.h"

namespace parlobox {

namespace {

bool hasProperties(const QString& name) {
    return name != tool::CURSOR && name != tool::POINTER && name != tool::ERASER && name != tool::RUBBER;
}

} // namespace

void Toolbar::setToolFlag() {
    wbShowActionFlag = false;
    wbShowToolFlag = !wbShowToolFlag();
}

void Toolbar::setActionFlag() {
    wbShowToolFlag = false;
    wbShowActionFlag = !wbShowActionFlag();
}

void Toolbar::selectTool(const QString& name) {
    // A tool without properties leaves the box as it is. wbSelectTool still holds the previous
    // tool here, which is why it is assigned last.
    if (hasProperties(name))
        wbShowToolPropertyFlag = name != wbSelectTool() || !wbShowToolPropertyFlag();
    wbSelectTool = name;
}

// Choosing the picker that is already open closes it.
void Toolbar::togglePicker(const QString& name) {
    wbSelectProperty = name == wbSelectProperty() ? QString() : name;
}

void Toolbar::pickAndClose(const QString& setting, double value) {
    settings.setWBLSO(setting, value);
    wbShowToolPropertyFlag = false;
    wbSelectProperty = QString();
}

} // namespace parlobox
