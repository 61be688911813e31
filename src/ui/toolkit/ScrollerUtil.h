#pragma once

#include <QScrollArea>

namespace parlobox {

/// The scroll container of every scrolling area: frameless, see-through, and moved by a mouse drag as by a swipe.
/// It asks for the size of its content, so a pop-up grows with it until the window is too small.
class ScrollerUtil : public QScrollArea {
    Q_OBJECT

public:
    explicit ScrollerUtil(QWidget* content = nullptr, QWidget* parent = nullptr);
    explicit ScrollerUtil(QLayout* content, QWidget* parent = nullptr);

    /// Switch it off where a drag draws or selects.
    void setDragScrolls(bool enabled);
    void scrollToOrigin();

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

/// Lets a mouse drag scroll any scroll area or item view.
void enableDragScroll(QAbstractScrollArea& area);

} // namespace parlobox
