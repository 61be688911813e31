#pragma once

#include "client/whiteboard/Board.h"

namespace parlobox {

struct Core;

inline constexpr int WHITE_BOARD_MAX_TAB = 3;

/// The room's boards. After the snapshot they come and go only by the server's word.
class Tabs : public QObject {
public:
    explicit Tabs(BoardContext& context);

    /// Null without tabs. A board stops being shown before it is destroyed.
    Board* shown() const { return m_shown(); }
    /// In the order of the tabs.
    const std::vector<std::unique_ptr<Board>>& boards() const { return m_boards(); }
    QString labelOf(const Board& board) const;
    /// Null when there is no such tab.
    Board* getTabWhiteBoard(double tab) const;
    /// The board of the room's `wbCurrentTab`, on which pages are opened and turned; null when there is none.
    Board* current() const;

    /// Replaces every board, and shows the room's current one.
    void loadWbTab(const List& wbPageList);

    // Requests to the room.
    void addWBTab();
    void deleteWBTab();
    void tapTab(double tab);
    void doubleTapTab(double tab);

private:
    void addWhiteBoard(const QString& wbID);
    void show(Board* board);
    void onAddTab(const Value& message);
    void onDeleteTab(const Value& message);
    void onSelectTab(const Value& message);
    void request(EventType type, double tab);

    BoardContext& m_context;
    Core& m_core;
    Observable<std::vector<std::unique_ptr<Board>>> m_boards;
    Observable<Board*> m_shown;
};

} // namespace parlobox
