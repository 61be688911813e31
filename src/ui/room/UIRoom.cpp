/*
 * Assembles the room screen and switches it between a loading page and the content as the session
 * reveals the room. The left side shows either the panel stack or the Venue wall, and the right
 * column stands beside it. Full screen is derived from the view model by isFullScreen, which both
 * the frame's visibility and the Escape key consult. Requests for pop-ups from the menu and the
 * floor bar are routed to the window owners here.
 */
#include "ui/room/UIRoom.h"

#include "client/Client.h"
#include "client/core/Core.h"
#include "client/session/Session.h"
#include "platform/system/Stats.h"
#include "ui/room/ConnectionBanner.h"
#include "ui/room/FloorBar.h"
#include "ui/room/PanelStack.h"
#include "ui/room/RoomWindows.h"
#include "ui/room/UIRight.h"
#include "ui/room/UITop.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/Placeholder.h"
#include "ui/toolkit/PopupLayer.h"
#include "ui/wall/UIVideoLayoutArea.h"

#include <QBoxLayout>
#include <QFrame>
#include <QKeyEvent>
#include <QStackedLayout>
#include <QStackedWidget>

namespace parlobox {

// The order matters: uiTop needs the wall windows and floorBar needs the column, so windows and
// rightBox have to exist first.
UIRoom::UIRoom(Client& client, PopupLayer& popups)
    : windows(new RoomWindows(client, popups, this)),
      uiTop(new UITop(client, popups, windows->wall)),
      rightBox(new UIRight(client, popups)),
      floorBar(new FloorBar(client, *rightBox)),
      m_client(client) {
    QWidget* content = makePanel(
        Surface::Window, column({uiTop, new ConnectionBanner(client.core, this), {makeBody(), 1}, floorBar}, 0));
    QWidget* loading = makeLoadingPage();
    auto* pages = new QStackedLayout(this);
    pages->addWidget(loading);
    pages->addWidget(content);
    observe(this, client.session.rebuild.revealed, [=](bool revealed) {
        pages->setCurrentWidget(revealed ? content : loading);
        stats::note(revealed ? "room-revealed" : "room-hidden");
    });

    // Full screen merely hides the bars and the column. Their own state is untouched, so on return
    // the column shows again if it was open.
    bindTo(this, [this] {
        const bool isFramed = !isFullScreen();
        uiTop->setVisible(isFramed);
        floorBar->setVisible(isFramed);
        rightBox->setVisible(isFramed && rightBox->isShown());
    });
    // Escape is looked for at the window, since this widget need not have the focus itself.
    popups.window().installEventFilter(this);
    openWindowsOnRequest();
}

void UIRoom::openWindowsOnRequest() {
    const AppMenu* appMenu = &m_client.session.appMenu;

    connect(appMenu, &AppMenu::settingsRequested, &windows->streams, &StreamWindows::showSettings);
    // The bar makes this button but has no access to the windows, so its click is connected here.
    floorBar->filesButton->onClick([this] { windows->files.showShareFiles(); });
}

QWidget* UIRoom::makeBody() {
    auto* tabStack = new PanelStack(m_client, *windows);
    auto* uiVideos = new UIVideos({m_client.core, m_client.streams, m_client.wall});
    QWidget* venuePage = makePanel(Surface::None, row({uiVideos}, 0, theme::SPACE_SMALL));

    auto* mStack = new QStackedWidget;
    mStack->setObjectName("leftBox");
    // What a panel would like must never push the column out of the window.
    mStack->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    mStack->addWidget(tabStack);
    mStack->addWidget(venuePage);
    bindTo(mStack, [=, this] { mStack->setCurrentWidget(showsVenue() ? venuePage : tabStack); });

    // The column sets its own fixed width, and the stretch gives the left side all the rest.
    QWidget* uiBox = makePanel(Surface::None, row({{mStack, 1}, rightBox}, 0));
    uiBox->setObjectName("uiBox");
    return uiBox;
}

QWidget* UIRoom::makeLoadingPage() {
    const Core& core = m_client.core;
    auto* page = new Placeholder;
    page->setObjectName("roomLoading");
    // The name is passed as a function, because this one page is shown again for later rooms.
    page->showLoading([&core] { return core.model.room().roomName().str(); }, {core.lang, "UIRoom_Loading"});
    return page;
}

// In ROOM_MODE_2 the wall covers the panels, unless the ShareScreen panel is chosen and somebody
// is sharing. If the sharer goes, the wall returns although the panel value has not changed.
bool UIRoom::showsVenue() const {
    const QmliveModelLocator& model = m_client.core.model;
    const bool showsSharedScreen = model.view.panel() == Panel::ShareScreen && model.live.currentShareScreenUser();
    return model.room().roomMode() == ROOM_MODE_2 && !showsSharedScreen;
}

// The flag alone does not count. In ROOM_MODE_2 the whiteboard and the player lie behind the wall,
// so showsVenue is true for them and the frame stays.
bool UIRoom::isFullScreen() const {
    // Only these two panels have a button that leads back.
    const ViewModel& view = m_client.core.model.view;
    return view.fullScreenFlag() && !showsVenue() &&
           (view.panel() == Panel::WhiteBoard || view.panel() == Panel::Player);
}

bool UIRoom::eventFilter(QObject*, QEvent* event) {
    const bool isEscape = event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
    // False lets the event go on to its receiver, so outside full screen Escape keeps its usual
    // meaning there.
    if (!isEscape || !isFullScreen())
        return false;
    m_client.core.model.view.setFullScreen();
    return true;
}

} // namespace parlobox
