/*
 * Declares the login page, which make helpers put together from a status bar, a language choice
 * and rows of fields, options and buttons. The three text field pointers have no initialiser, so
 * the constructor has to set them before anything reads them.
 */
#pragma once

#include <QWidget>

namespace parlobox {

struct Core;
class PopupLayer;
class Session;
class TextField;
class UIServerWin;

class UILogin : public QWidget {
    Q_OBJECT

public:
    UILogin(Core& core, Session& session, PopupLayer& popups);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* makeStatusBar();
    QWidget* makeLanguageChoice();
    QLayout* makeHeading();
    QLayout* makeFields();
    QLayout* makeOptions();
    QLayout* makeButtons();
    void showServerWin();

    Core& m_core;
    Session& m_session;
    PopupLayer& m_popups;
    TextField* m_tiRoomID;
    TextField* m_tiAccount;
    TextField* m_tiPassword;
    // Null until a server window exists, so test it before use.
    UIServerWin* m_serverWin = nullptr;
    bool m_isPainted = false;
};

} // namespace parlobox
