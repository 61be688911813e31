#pragma once

#include <QFrame>
#include <QPointer>

namespace parlobox {

class Client;
class PopupLayer;
class UIAppMenu;
class UIButton;
class WallWindows;

/// The bar across the top of the room: its name and note, its mode, the chat, the application menu and the way out.
class UITop : public QFrame {
    Q_OBJECT

public:
    UITop(Client& client, PopupLayer& popups, WallWindows& wallWindows);

    void showAppMenu();

    UIButton* const trainButton;
    UIButton* const vlBox;
    UIButton* const v2Box;
    UIButton* const chatButton;
    UIButton* const acBox;
    UIButton* const exitButton;

private:
    QWidget* makeTitle();
    QWidget* makeModeSwitch();

    Client& m_client;
    PopupLayer& m_popups;
    QPointer<UIAppMenu> m_uiAppMenu;
};

} // namespace parlobox
