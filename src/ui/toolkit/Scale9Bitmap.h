#pragma once

#include <QPixmap>
#include <QWidget>

namespace parlobox {

/// A bitmap drawn at the widget's size with its corners unscaled and its edges stretched along themselves only.
/// It is painted once per pass of the event loop, however many properties have changed.
class Scale9Bitmap : public QWidget {
public:
    /// `grid` is the centre that stretches; a width or height of 0 or less makes it symmetric.
    /// Throws std::invalid_argument when the grid does not fit the bitmap.
    Scale9Bitmap(const QPixmap& bitmap, QRect grid, QWidget* parent = nullptr);

    const QPixmap& bitmapData() const { return m_bitmap; }
    QRect scale9Grid() const { return m_grid; }
    /// Unchecked; the right column and the bottom row keep their sizes.
    void setScale9Grid(const QRect& grid);
    void setShowGrid(bool show);

    /// Rounded to whole pixels, and at least 1 by 1.
    void setDrawnSize(QSizeF size);
    /// The size of the stretched centre.
    QSize innerSize() const { return size().shrunkBy(borders()); }
    void setInnerSize(QSizeF size) { setDrawnSize(size.grownBy(borders())); }
    void setScale(double scaleX, double scaleY);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QMargins borders() const { return {m_grid.x(), m_grid.y(), m_rightColWidth, m_bottomRowHeight}; }

    QPixmap m_bitmap;
    QRect m_grid;
    int m_rightColWidth;
    int m_bottomRowHeight;
    bool m_showGrid = false;
};

} // namespace parlobox
