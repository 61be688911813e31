#pragma once

#include <QWidget>

namespace parlobox {

class Client;
class FloorBar;
class PopupLayer;
class RoomWindows;
class UIRight;
class UITop;

/// The room screen: the top bar, the panel or the Venue wall beside the right column, and the floor bar.
/// It is built once and serves every later room.
class UIRoom : public QWidget {
    Q_OBJECT

public:
    UIRoom(Client& client, PopupLayer& popups);

    RoomWindows* const windows;
    UITop* const uiTop;
    UIRight* const rightBox;
    FloorBar* const floorBar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeBody();
    QWidget* makeLoadingPage();
    void openWindowsOnRequest();
    bool showsVenue() const;
    bool isFullScreen() const;

    Client& m_client;
};

} // namespace parlobox
