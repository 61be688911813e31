/*
 * Builds the whiteboard area and keeps it in step with the room: a bar with tabs, page buttons and
 * full screen above a stack that holds one view per board and a placeholder. Observers on the
 * board list, the shown board and the current document drive it, while the page buttons hand their
 * clicks to the page turner and change nothing here themselves. A new board list goes through
 * rebuildBoards(), which ends in showCurrent() to pick the visible view. The drawing toolbar
 * floats over all this outside the layout, so it is placed by hand on each resize and raised
 * again.
 */
#include "ui/whiteboard/UITabNavigator.h"

#include "client/core/Core.h"
#include "client/whiteboard/Whiteboard.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/Placeholder.h"
#include "ui/whiteboard/UIWBMenus.h"
#include "ui/whiteboard/UIWBToolBar.h"
#include "ui/whiteboard/UIWhiteBoard.h"

#include <QStackedWidget>

namespace parlobox {

namespace {

// With TabFocus a button can be reached by keyboard, but a click on it leaves the focus where it
// was, for instance in a text field on the board.
UIButton* barIcon(const QString& name, const QString& icon, const Caption& caption) {
    auto* button = new IconButton(icon, caption);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

UITabNavigator::UITabNavigator(Whiteboard& whiteboard, PopupLayer& popups, QWidget* parent)
    : QWidget(parent),
      m_whiteboard(whiteboard),
      m_popups(popups),
      m_tabs(row({}, theme::SPACE_TINY)),
      m_qmRichTabNavigator(new QStackedWidget),
      m_noBoards(new Placeholder("easel", {whiteboard.core().lang, "UITabNavigator_NoBoards"})),
      m_toolBar(new UIWBToolBar(whiteboard, whiteboard.core().lang, this)) {
    setObjectName("uiTabNavigator");
    m_qmRichTabNavigator->setObjectName("qmRichTabNavigator");
    m_qmRichTabNavigator->addWidget(m_noBoards);
    setLayout(column({makeBar(), {m_qmRichTabNavigator, 1}}, 0));

    const Tabs& tabs = whiteboard.tabs;
    // The list holds plain pointers, since the boards stay owned by the tabs. rebuildBoards()
    // tells old boards from new ones by these addresses.
    observe(
        this,
        [&tabs] {
            std::vector<Board*> boards;
            for (const auto& board : tabs.boards())
                boards.push_back(board.get());
            return boards;
        },
        [this](const std::vector<Board*>& boards) { rebuildBoards(boards); });
    observe(this, [&tabs] { return tabs.shown(); }, [this](const Board*) { showCurrent(); });
    // A menu built for one document must not offer the pages of the next.
    observe(
        this, [&whiteboard] { return whiteboard.pages.currentSOFile(); },
        [this](const SOFilePtr&) {
            if (m_uiWBPageMenu)
                m_uiWBPageMenu->hide();
        });
    // The toolbar became a child before the layout brought in the bar and the stack, so it would
    // otherwise lie beneath them.
    m_toolBar->raise();
}

// An empty list matches no view, so rebuildBoards() deletes every one of them and leaves the
// placeholder showing. This has to happen here, while the members it uses still exist; the QWidget
// destructor would delete the children too late for that.
UITabNavigator::~UITabNavigator() {
    // The boards' views go before the boards do.
    rebuildBoards({});
}

QWidget* UITabNavigator::makeBar() {
    const Lang& lang = m_whiteboard.core().lang;
    ViewModel& view = m_whiteboard.core().model.view;
    UIButton* fullScreen = barIcon("btnFullScreen", "fullscreen", {lang, "UITabNavigator_FullScreen"});
    fullScreen->onClick([&view] { view.setFullScreen(); });
    bindTo(fullScreen, [fullScreen, &view, &lang] {
        const bool isFull = view.fullScreenFlag();
        fullScreen->withIcon(isFull ? "fullscreen-exit" : "fullscreen");
        fullScreen->setCaption({lang, isFull ? "UITabNavigator_ExitFullScreen" : "UITabNavigator_FullScreen"});
    });

    QFrame* bar = makePanel(Surface::Bar, row({{m_tabs, 0}, Stretch{}, makePageBar(), fullScreen}, theme::SPACE_SMALL));
    bar->layout()->setContentsMargins(theme::SPACE, theme::SPACE_TINY, theme::SPACE, theme::SPACE_TINY);
    // One control plus the tiny margin above and below it, the same margins as set just before.
    bar->setFixedHeight(theme::CONTROL_HEIGHT + 2 * theme::SPACE_TINY);
    // placeToolBar() finds the bar by this name to put the toolbar below it; the two must change
    // together.
    bar->setObjectName("wbTabBar");
    return bar;
}

QWidget* UITabNavigator::makePageBar() {
    const Lang& lang = m_whiteboard.core().lang;
    PageTurner& pages = m_whiteboard.pages;
    UIButton* btnUp = barIcon("btnUp", "chevron-left", {lang, "UITabNavigator_PreviousPage"});
    btnUp->onClick([&pages] { pages.upClick(); });
    UIButton* btnDown = barIcon("btnDown", "chevron-right", {lang, "UITabNavigator_NextPage"});
    btnDown->onClick([&pages] { pages.downClick(); });
    auto* pageLabel = new Label({}, Label::Muted);
    pageLabel->setObjectName("pageList");
    pageLabel->setMinimumWidth(48);
    pageLabel->setAlignment(Qt::AlignCenter);

    auto* pageBar = new QWidget;
    pageBar->setLayout(row({btnUp, pageLabel, btnDown}, theme::SPACE_TINY));
    const LiveRoom& live = m_whiteboard.core().model.live;
    bindTo(pageBar, [=, &pages, &live] {
        // `several` is already true for one page, which shows as 1/1 with both buttons dimmed. The
        // file is dereferenced on the strength of `several` alone, so pageCount() may be above 0
        // only while there is a current file.
        const SOFilePtr file = pages.currentSOFile();
        // Only those who may draw turn pages; the others see where the lesson is.
        const bool several = pages.pageCount() > 0;
        btnUp->setVisible(several && live.wbControlEnabled());
        btnDown->setVisible(several && live.wbControlEnabled());
        // An end page only dims its button: the tap still counts, and holds off the next one for a moment.
        btnUp->withIcon("chevron-left", several && file->currentCount > 1 ? QColor() : theme::TEXT_DISABLED);
        // On page 3 of 3 this button is dimmed and the other is not. An invalid QColor asks for no
        // special colour.
        btnDown->withIcon("chevron-right",
                          several && file->currentCount < file->count ? QColor() : theme::TEXT_DISABLED);
        pageLabel->setVisible(several);
        pageLabel->setText(several ? QString("%1/%2").arg(file->currentCount).arg(file->count) : QString());
    });
    return pageBar;
}

// The cast skips the placeholder, which lives in the same stack. A null board matches no view and
// gives null.
UIWhiteBoard* UITabNavigator::boardView(const Board* board) const {
    for (int index = 0; index < m_qmRichTabNavigator->count(); ++index)
        if (auto* view = qobject_cast<UIWhiteBoard*>(m_qmRichTabNavigator->widget(index));
            view && &view->board() == board)
            return view;
    return nullptr;
}

// Views of boards that stay are kept, while the tabs are all made anew. The first loop runs
// backwards because deleting a view takes it out of the stack and moves the later ones down by
// one. With views of A, B and C and a list of A and C, only B's view is deleted.
void UITabNavigator::rebuildBoards(const std::vector<Board*>& boards) {
    // A board that has gone must not be painted or scrolled, so its view goes at once.
    for (int index = m_qmRichTabNavigator->count() - 1; index >= 0; --index)
        if (auto* view = qobject_cast<UIWhiteBoard*>(m_qmRichTabNavigator->widget(index));
            view && std::ranges::find(boards, &view->board()) == boards.end())
            delete view;
    const Lang& lang = m_whiteboard.core().lang;
    // New views go to the end of the stack whatever their place in the list, so stack order and
    // tab order can differ. Look a view up with boardView(), not by the index of its tab.
    for (Board* board : boards)
        if (!boardView(board))
            m_qmRichTabNavigator->addWidget(new UIWhiteBoard(*board, lang));

    clearLayout(*m_tabs);
    const Tabs& tabs = m_whiteboard.tabs;
    for (Board* board : boards) {
        // The tabs follow the room; nothing here asks for another one.
        auto* tab = new Label([&tabs, board] { return tabs.labelOf(*board); }, Label::Strong);
        tab->setObjectName("tab" + board->wbID);
        tab->setContentsMargins(theme::SPACE, theme::SPACE_TINY, theme::SPACE, theme::SPACE_TINY);
        bindTo(tab, [tab, board, &tabs] {
            const bool isShown = tabs.shown() == board;
            tab->setRole(isShown ? Label::Strong : Label::Muted);
            // HexArgb writes the alpha as well, which the plain name() would drop.
            tab->setStyleSheet(isShown ? QString("background: %1; border-radius: %2px;")
                                             .arg(theme::ACCENT_SOFT.name(QColor::HexArgb))
                                             .arg(theme::RADIUS_SMALL)
                                       : QString());
        });
        m_tabs->addWidget(tab);
    }
    // Adding and deleting views can change the stack's current widget, so it is chosen again.
    showCurrent();
    m_toolBar->raise();
}

// A shown board that has no view yet gives the placeholder for now; rebuildBoards() calls this
// again once the view exists. So it does not matter which of the two observers runs first. The
// cast is there because the two pointer types of the conditional have no common one.
void UITabNavigator::showCurrent() {
    UIWhiteBoard* shown = boardView(m_whiteboard.tabs.shown());
    m_qmRichTabNavigator->setCurrentWidget(shown ? static_cast<QWidget*>(shown) : m_noBoards);
}

// The menu is made at the first use and then kept. Its rows depend on the document, so
// createItem() fills them before each showing, and its false means that there is nothing to choose
// from.
void UITabNavigator::showWBPageMenu(QWidget* anchor) {
    if (!m_uiWBPageMenu)
        m_uiWBPageMenu = new UIWBPageMenu(m_popups, m_whiteboard);
    if (m_uiWBPageMenu->createItem())
        m_uiWBPageMenu->showAt(anchor);
}

void UITabNavigator::showWBScaleMenu(QWidget* anchor) {
    if (!m_uiWBScaleMenu)
        m_uiWBScaleMenu = new UIWBScaleMenu(m_popups, m_whiteboard);
    m_uiWBScaleMenu->showAt(anchor);
}

// The left margin leaves room for the strip and a small gap on either side of it. Should the bar
// not be found, its height counts as 0 and the toolbar sits at the top.
void UITabNavigator::placeToolBar() {
    const QWidget* bar = findChild<QWidget*>("wbTabBar");
    m_toolBar->adjustSize();
    m_toolBar->move(theme::SPACE_SMALL, (bar ? bar->height() : 0) + theme::SPACE_SMALL);
    // The boards start beside the strip, which would otherwise hide the corner of every page, where its number is.
    m_qmRichTabNavigator->setContentsMargins(m_toolBar->stripWidth() + 2 * theme::SPACE_SMALL, 0, 0, 0);
    m_toolBar->raise();
}

void UITabNavigator::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeToolBar();
}

} // namespace parlobox
