#include "ui/session/UIMain.h"

#include "client/Client.h"
#include "client/core/Core.h"
#include "client/session/Screen.h"
#include "client/session/Session.h"
#include "platform/system/Stats.h"
#include "ui/player/UIDibblingWindow.h"
#include "ui/room/UIRoom.h"
#include "ui/session/NoticeViews.h"
#include "ui/session/UIConnectError.h"
#include "ui/session/UIIe.h"
#include "ui/session/UIInitialize.h"
#include "ui/session/UILogin.h"
#include "ui/session/UIRoomPassword.h"
#include "ui/toolkit/Popup.h"
#include "ui/toolkit/PopupLayer.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStackedLayout>
#include <QWindow>

namespace parlobox {

UIMain::UIMain(Client& client)
    : m_client(client),
      m_popups(std::make_unique<PopupLayer>(*this, client.core.lang, client.core.model.metrics)),
      m_notices(std::make_unique<NoticeViews>(client, *m_popups)),
      m_vsStack(new QStackedLayout(this)) {
    const QmliveModelLocator& model = client.core.model;
    m_vsStack->setSizeConstraint(QLayout::SetNoConstraint);
    const QSize first(toInt(model.metrics.roomWidth()), toInt(model.metrics.roomHeight()));
    if (model.currentPlatform == PLATFORM_DESKTOP) {
        // A small screen opened the window smaller than that.
        setMinimumSize(QSize(900, 630).boundedTo(first));
        // Escape is the Back key only once nothing of the room is open over it.
        m_popups->setEscapeClosesWindows(true);
    } else {
        m_placed = true;
    }
    resize(first);

    // Few lessons ever use these, so they are made when they first have something to play, not at start.
    for (const PlayerPopupKind* kind : {&DIBBLING_WINDOW, &DEMAND_PLAYER_WINDOW}) {
        observe(m_popups.get(), client.player.*kind->current, [this, kind](const ShareFilePtr& file) {
            if (file && !findChild<UIDibblingWindow*>(kind->objectName))
                new UIDibblingWindow(m_client.player, *m_popups, *kind);
        });
    }
    observe(m_popups.get(), model.view.currentStateIndex, [this](ViewState state) { showScreen(state); });
    bindTo(this, [this, &model] {
        const bool isInRoom = model.view.currentStateIndex() == STATE_VIEW_ROOM;
        setWindowTitle(isInRoom ? model.room().roomName().str() + " – " + model.self().name().str() + " – Parlobox"
                                : "Parlobox");
    });
}

UIMain::~UIMain() {
    // Screens and pop-ups use the pop-up layer, so they cannot wait for QWidget's destructor.
    hide();
    qDeleteAll(m_screens);
    m_notices.reset();
    while (auto* popup = findChild<Popup*>())
        delete popup;
}

void UIMain::resizeEvent(QResizeEvent* event) {
    m_client.core.model.metrics.onresizeHandler(event->size().width(), event->size().height());
}

void UIMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    keepOnScreen();
}

void UIMain::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    keepOnScreen();
}

void UIMain::keepOnScreen() {
    const QWindow* native = windowHandle();
    if (m_placed || !native || !isVisible() || isFullScreen() || isMaximized())
        return;
    // The area that the window was made for is the primary screen's, where a new window opens; a window manager may
    // open it on another screen, which is then the one to fit.
    const QScreen* screen = native->screen();
    const QRect available = !screen || screen == QGuiApplication::primaryScreen() ? m_client.session.screen.available()
                                                                                  : screen->availableGeometry();
    if (available.isEmpty())
        return;
    // A window manager frames the window after it is shown, and until then where it goes is the manager's choice:
    // one moved before that is put exactly there, its title bar above the available area. Once framed, the window's
    // place is its own.
    const QMargins frame = native->frameMargins();
    if (frame.isNull())
        return;
    m_placed = true;
    const QRect inside = Screen::keptInside(geometry(), frame, available);
    if (inside == geometry())
        return;
    setMinimumSize(minimumSize().boundedTo(inside.size()));
    setGeometry(inside);
}

void UIMain::keyPressEvent(QKeyEvent* event) {
    const bool isBack = event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back;
    if (!isBack || !m_client.session.exit.handleBackKey())
        QWidget::keyPressEvent(event);
}

void UIMain::closeEvent(QCloseEvent*) {
    m_client.session.exit.exitClient();
}

void UIMain::showScreen(ViewState state) {
    QWidget*& screen = m_screens.at(state);
    if (!screen) {
        screen = makeScreen(state);
        m_vsStack->addWidget(screen);
    }
    m_vsStack->setCurrentWidget(screen);
    // The layout raises the screen, which would bury the open pop-ups.
    screen->lower();
    stats::note("screen", screen->metaObject()->className());
}

QWidget* UIMain::makeScreen(ViewState state) {
    Core& core = m_client.core;
    Session& session = m_client.session;
    switch (state) {
    case STATE_VIEW_LOGIN:
        return new UILogin(core, session, *m_popups);
    case STATE_VIEW_ROOM:
        return new UIRoom(m_client, *m_popups);
    case STATE_VIEW_IE:
        return new UIIe(core, session.portal);
    case STATE_VIEW_ROOMPASSWORD:
        return new UIRoomPassword(core, session.entry);
    case STATE_VIEW_CONNECTERROR:
        return new UIConnectError(core, session.exit);
    case STATE_VIEW_INITIALIZE:
        break;
    }
    return new UIInitialize(core.lang, session.startup, session.exit);
}

} // namespace parlobox
