#pragma once

#include "client/whiteboard/BoardContext.h"
#include "client/whiteboard/PageTurner.h"
#include "client/whiteboard/SharedView.h"
#include "client/whiteboard/Tabs.h"

#include <QObject>

namespace parlobox {

struct Core;
struct ShareFile;

/// The boards, their pages and their tools.
class Whiteboard : public QObject {
    Q_OBJECT

    // First, since the public members are built on them.
    Core& m_core;
    BoardContext m_context;

public:
    explicit Whiteboard(Core& core);

    Core& core() const { return m_core; }

    Toolbar& toolbar = m_context.toolbar;
    Tabs tabs{m_context};
    PageTurner pages{m_core, tabs};
    SharedView view{m_core, tabs};

    /// Builds the boards anew from a snapshot.
    void loadRoomData(const Value& snapshot);
    /// Shows page 1 of a document or a picture on the current board, for everybody. It asks for no right.
    void openDocument(const ShareFile& item);

    // These zoom the own view of the current board, and tell nobody.
    void wbMax() { zoomBy(1.5); }
    void wbMid();
    void wbMin() { zoomBy(0.5); }
    /// Asks, and then clears the current board for everybody.
    void wbBrush();

signals:
    /// Asks for the window that takes a photo.
    void wbPhotograph();

private:
    void zoomBy(double factor);
    void updateControl();
};

} // namespace parlobox
