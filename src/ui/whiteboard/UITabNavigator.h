#pragma once

#include <QWidget>

class QBoxLayout;
class QStackedWidget;

namespace parlobox {

class Board;
class Placeholder;
class PopupLayer;
class UIWBPageMenu;
class UIWBScaleMenu;
class UIWBToolBar;
class UIWhiteBoard;
class Whiteboard;

/// The room's whiteboard area: the tabs, a board for each, the page buttons and the drawing toolbar.
class UITabNavigator : public QWidget {
    Q_OBJECT

public:
    UITabNavigator(Whiteboard& whiteboard, PopupLayer& popups, QWidget* parent = nullptr);
    ~UITabNavigator() override;

    /// Null while the room has no such board.
    UIWhiteBoard* boardView(const Board* board) const;

    // Nothing opens these two; they are here for whoever wants them.
    void showWBPageMenu(QWidget* anchor);
    void showWBScaleMenu(QWidget* anchor);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* makeBar();
    QWidget* makePageBar();
    void rebuildBoards(const std::vector<Board*>& boards);
    void showCurrent();
    void placeToolBar();

    Whiteboard& m_whiteboard;
    PopupLayer& m_popups;
    QBoxLayout* m_tabs;
    QStackedWidget* m_qmRichTabNavigator;
    Placeholder* m_noBoards;
    UIWBToolBar* m_toolBar;
    UIWBPageMenu* m_uiWBPageMenu = nullptr;
    UIWBScaleMenu* m_uiWBScaleMenu = nullptr;
};

} // namespace parlobox
