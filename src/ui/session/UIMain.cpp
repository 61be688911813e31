#include "ui/session/UIMain.h"

#include "client/Client.h"
#include "client/core/Core.h"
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

#include <QKeyEvent>
#include <QStackedLayout>

namespace parlobox {

UIMain::UIMain(Client& client)
    : m_client(client),
      m_popups(std::make_unique<PopupLayer>(*this, client.core.lang, client.core.model.metrics)),
      m_notices(std::make_unique<NoticeViews>(client, *m_popups)),
      m_vsStack(new QStackedLayout(this)) {
    const QmliveModelLocator& model = client.core.model;
    m_vsStack->setSizeConstraint(QLayout::SetNoConstraint);
    if (model.currentPlatform == PLATFORM_DESKTOP) {
        setMinimumSize(900, 630);
        // Escape is the Back key only once nothing of the room is open over it.
        m_popups->setEscapeClosesWindows(true);
    }
    resize(toInt(model.metrics.roomWidth()), toInt(model.metrics.roomHeight()));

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
