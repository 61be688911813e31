#pragma once

#include <QWidget>

namespace parlobox {

class Board;
class IconView;
class Lang;
class PageCanvas;
class ScrollerUtil;

/// One tab's board on the screen: the page canvas in its scroller, the load indicator and the others' pointer.
class UIWhiteBoard : public QWidget {
    Q_OBJECT

public:
    UIWhiteBoard(Board& board, const Lang& lang, QWidget* parent = nullptr);

    Board& board() const { return m_board; }
    PageCanvas* canvas() const { return m_canvas; }
    ScrollerUtil* scroller() const { return m_scroller; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeStatus(const Lang& lang);
    void followScrolling();
    void placePointer();
    void placeStatus();

    Board& m_board;
    PageCanvas* m_canvas;
    ScrollerUtil* m_scroller;
    IconView* m_wbPointer;
    QWidget* m_status = nullptr;
};

} // namespace parlobox
