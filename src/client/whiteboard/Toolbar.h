#pragma once

#include "client/whiteboard/BaseModelLocator.h"

namespace parlobox {

/// The pickers of the property box.
namespace picker {
inline constexpr char LINE_COLOR[] = "wbColor";
inline constexpr char FILL_COLOR[] = "wbFillColor";
inline constexpr char THICKNESS[] = "wbThickness";
} // namespace picker

/// The chosen tool, its settings, and which boxes of the drawing toolbar are open. All of it outlasts a room.
class Toolbar {
public:
    Toolbar(ShareObjUtil& stores, const Lang& lang) : settings(stores, lang) {}

    BaseModelLocator settings;
    Observable<QString> wbSelectTool;
    Observable<QString> wbSelectProperty; ///< The open picker, or "".
    Observable<bool> wbShowToolFlag;
    Observable<bool> wbShowActionFlag;
    Observable<bool> wbShowToolPropertyFlag;

    // Each toggles its box and closes the other.
    void setToolFlag();
    void setActionFlag();

    /// Takes one of the names in `tool`. A tool with properties opens their box, and toggles it when chosen again.
    void selectTool(const QString& name);
    /// Chooses the current tool once more, after a change of tab.
    void wbInitTool() { selectTool(wbSelectTool()); }
    /// Takes one of the names in `picker`.
    void togglePicker(const QString& name);

    void setColor(double color) { pickAndClose("wbLineColor", color); }
    void setFillColor(double color) { pickAndClose("wbFillColor", color); }
    void setThickness(double thickness) { pickAndClose("wbLineSize", thickness); }
    void setLineColorAlpha(double alpha) { settings.setWBLSO("wbLineAlpha", alpha); }
    void setFillColorAlpha(double alpha) { settings.setWBLSO("wbFillAlpha", alpha); }

private:
    void pickAndClose(const QString& setting, double value);
};

} // namespace parlobox
