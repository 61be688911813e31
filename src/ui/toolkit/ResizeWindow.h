#pragma once

#include "ui/toolkit/Popup.h"
#include "ui/toolkit/Theme.h"

#include <array>

namespace parlobox {

/// The base of drop-down menus and slider pop-ups: a panel that opens at a control and closes on Escape or a press
/// outside it. Give it a layout of your own, or use DropMenu for a list.
class ResizeWindow : public Popup {
    Q_OBJECT

public:
    explicit ResizeWindow(PopupLayer& layer);

    /// Opens below or above `anchor`, whichever is asked for unless only the other side has room.
    /// AlignLeft and AlignRight make the panel at least as wide as the anchor.
    void showAt(QWidget* anchor, Qt::Edge side = Qt::BottomEdge, Qt::AlignmentFlag alignment = Qt::AlignLeft);
    QWidget* anchor() const { return m_anchor; }
    /// The space between the anchor and the panel; below 0 the panel overlaps the anchor's edge.
    void setAnchorGap(int gap) { m_anchorGap = gap; }

    struct WindowButtons {
        bool minButton = false;
        bool maxButton = false;
        bool closeButton = false;
    };
    /// Small buttons in the top corner, each with a place of its own. They only send their signal.
    void showWindowButtons(WindowButtons wanted);
    /// Lets the pointer take the panel's edges.
    void enableResize(int windowMinSize = 50);

signals:
    void minWindow();
    void maxWindow();
    void closeWindow();

protected:
    QPoint placement(QSize size) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent*) override { placeWindowButtons(); }

private:
    void placeWindowButtons();

    /// From the right.
    std::array<QWidget*, 3> m_windowButtons{};
    QPointer<QWidget> m_anchor;
    Qt::Edge m_side = Qt::BottomEdge;
    Qt::AlignmentFlag m_alignment = Qt::AlignLeft;
    int m_anchorGap = theme::SPACE_TINY;
};

} // namespace parlobox
