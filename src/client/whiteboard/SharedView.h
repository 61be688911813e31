#pragma once

#include <QObject>

namespace parlobox {

struct Core;
struct ScaleEvent;
class Tabs;
class Value;

/// Keeps the room's zoom and the current board's scroll position the same on every client.
class SharedView : public QObject {
public:
    SharedView(Core& core, Tabs& tabs);

    /// Zooms every own board; the others follow if this client mirrors.
    void changeScale(double wbScale);
    /// Zooms every board in the room.
    void sendScale(double wbScale);

private:
    struct Axis;

    void mirrorScrolling(const Axis& axis);
    void applyScrolling(const Axis& axis, const Value& operation);
    void onScale(const ScaleEvent& event);

    Core& m_core;
    Tabs& m_tabs;
};

} // namespace parlobox
