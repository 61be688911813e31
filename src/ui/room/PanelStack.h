#pragma once

#include <QStackedWidget>

namespace parlobox {

class Client;
class RoomWindows;

/// The room's `tabStack`: the whiteboard, the shared screen, the handwriting board or the player.
class PanelStack : public QStackedWidget {
    Q_OBJECT

public:
    PanelStack(Client& client, RoomWindows& windows);
};

} // namespace parlobox
