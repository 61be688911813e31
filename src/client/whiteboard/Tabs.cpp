/*
 * Keeps the room's boards and decides which one is shown. User actions go out through request(),
 * and boards are added or removed later, when the server's answers reach the handlers that the
 * constructor registers; tapTab alone also switches the view at once. Each handler first stores
 * the answer's wbCurrentTab in the room, because current() looks the board up by it.
 */
#include "client/whiteboard/Tabs.h"

#include "client/core/Core.h"
#include "client/whiteboard/BoardContext.h"

#include <algorithm>

namespace parlobox {

Tabs::Tabs(BoardContext& context) : m_context(context), m_core(context.core) {
    m_core.bus.handle(WhiteBoardTabEvent::ADD_TAB_EVENT, this, &Tabs::onAddTab);
    m_core.bus.handle(WhiteBoardTabEvent::DELETE_TAB_EVENT, this, &Tabs::onDeleteTab);
    m_core.bus.handle(WhiteBoardTabEvent::SELECT_TAB_EVENT, this, &Tabs::onSelectTab);
}

// Tabs count from 0 and labels from 1, so board "0" is labelled with 1.
QString Tabs::labelOf(const Board& board) const {
    return m_core.lang.getString("Public_Whiteboard") + numberToText(toNumber(board.wbID) + 1);
}

// Matches by wbID and not by position: with boards "0" and "2" left, tab 2 finds the second of
// them.
Board* Tabs::getTabWhiteBoard(double tab) const {
    const auto found = std::ranges::find(boards(), numberToText(tab), &Board::wbID);
    return found == boards().end() ? nullptr : found->get();
}

Board* Tabs::current() const {
    return getTabWhiteBoard(m_core.model.room().wbCurrentTab());
}

void Tabs::loadWbTab(const List& wbPageList) {
    // The old boards go first: a shared object that is still held gives its next user no first synchronisation.
    m_shown = nullptr;
    m_boards.modify([](auto& boards) { boards.clear(); });
    for (const Value& wbID : wbPageList)
        addWhiteBoard(wbID.toString());
    // The room's wbCurrentTab has to be set before this. If it matches no board, show() falls back
    // to the first.
    show(current());
}

void Tabs::addWhiteBoard(const QString& wbID) {
    // Each board holds a shared object on the server, so a damaged snapshot or notice must not make thousands.
    if (std::ssize(boards()) >= WHITE_BOARD_MAX_TAB)
        return;
    m_boards.modify([&](auto& boards) { boards.push_back(std::make_unique<Board>(m_context, wbID)); });
}

// A null board leaves the shown one in place; the first board is taken only when nothing is shown
// yet.
void Tabs::show(Board* board) {
    if (board)
        m_shown = board;
    else if (!shown() && !boards().empty())
        m_shown = boards().front().get();
}

void Tabs::addWBTab() {
    if (std::ssize(boards()) >= WHITE_BOARD_MAX_TAB)
        emit m_core.notices.toast(m_core.lang.getStrings("UIRoom_NotExceedWhiteBoard", WHITE_BOARD_MAX_TAB));
    else
        request(WhiteBoardTabEvent::ADD_TAB_EVENT, m_core.model.room().wbCurrentTab());
}

void Tabs::deleteWBTab() {
    if (m_core.model.room().wbCurrentTab() == 0)
        return emit m_core.notices.toast(m_core.lang.getString("UIRoom_NotDeleteWhiteBoard"));
    // The tab is read and checked again once the user agrees, since it may have changed while the
    // question stood open.
    emit m_core.notices.showYesAndNo(m_core.lang.getString("UIRoom_SureDeleteWhiteBoard"), [this] {
        const double tab = m_core.model.room().wbCurrentTab();
        if (tab > 0 && boards().size() > 1)
            request(WhiteBoardTabEvent::DELETE_TAB_EVENT, tab);
    });
}

void Tabs::tapTab(double tab) {
    if (!m_core.model.live.wbControlEnabled())
        return;
    request(WhiteBoardTabEvent::SELECT_TAB_EVENT, tab);
    show(getTabWhiteBoard(tab));
}

// deleteWBTab works on the current tab and not on the tapped one, so a double tap on another tab
// must do nothing.
void Tabs::doubleTapTab(double tab) {
    if (m_core.model.live.wbControlEnabled() && tab == m_core.model.room().wbCurrentTab())
        deleteWBTab();
}

// The one field, wbCurrentTab, carries whichever tab the request is about: the one to delete, the
// one to select, or the current one when adding.
void Tabs::request(EventType type, double tab) {
    m_core.bus.dispatch(type, WhiteBoardTabEvent{tab});
}

void Tabs::onAddTab(const Value& message) {
    m_core.model.room().wbCurrentTab = message["wbCurrentTab"].toNumber();
    // wbTotalTab becomes the new board's wbID as it stands: 2 gives board "2", labelled with 3.
    addWhiteBoard(numberToText(message["wbTotalTab"].toNumber()));
    show(current());
}

void Tabs::onDeleteTab(const Value& message) {
    m_core.model.room().wbCurrentTab = message["wbCurrentTab"].toNumber();
    // Null for an unknown tab; the erase below then matches no board.
    const Board* leaving = getTabWhiteBoard(message["wbDeleteTab"].toNumber());
    if (leaving == shown())
        m_shown = nullptr;
    m_boards.modify([&](auto& boards) { std::erase_if(boards, [&](auto& board) { return board.get() == leaving; }); });
    if (!boards().empty())
        show(boards().back().get());
    m_context.toolbar.wbInitTool();
}

void Tabs::onSelectTab(const Value& message) {
    m_core.model.room().wbCurrentTab = message["wbCurrentTab"].toNumber();
    if (Board* board = current()) {
        show(board);
        m_core.printLog("uiWhiteBoard:" + board->wbID);
        m_core.printLog("uiWhiteBoard.fileData:" + describe(toValue(board->fileData)));
    }
    m_context.toolbar.wbInitTool();
}

} // namespace parlobox
