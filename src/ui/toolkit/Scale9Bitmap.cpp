/*
 * Paints a bitmap in nine parts, split by a centre rectangle that is checked at construction. The
 * sizes of the right column and the bottom row are worked out there and kept. The size setters end
 * in a resize of the widget, from which painting takes its target.
 */
#include "ui/toolkit/Scale9Bitmap.h"

#include <QPainter>

#include <qdrawutil.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace parlobox {

namespace {

void require(bool condition, const QString& message) {
    if (!condition)
        throw std::invalid_argument(message.toStdString());
}

QRect checkedGrid(QSize source, const QRect& grid) {
    const int left = grid.x();
    const int top = grid.y();
    // A width that is not given leaves a right column equal to the left: a source 30 wide with
    // left 10 gives 10. Left 15 gives 0, which passes the fit check and fails the one for zero.
    const int width = grid.width() > 0 ? grid.width() : source.width() - 2 * left;
    const int height = grid.height() > 0 ? grid.height() : source.height() - 2 * top;
    const QString tooWide = "Grid width exceeds bitmapdata width (%1 < left[%2] + width[%3])";
    const QString tooHigh = "Grid height exceeds bitmapdata height (%1 < top[%2] + height[%3])";
    require(source.width() >= left + width, tooWide.arg(source.width()).arg(left).arg(width));
    require(source.height() >= top + height, tooHigh.arg(source.height()).arg(top).arg(height));
    require(width > 0, QString("Grid width must be greater than zero (width: %1)").arg(width));
    require(height > 0, QString("Grid height must be greater than zero (height: %1)").arg(height));
    return {left, top, width, height};
}

int wholePixels(double length) {
    // NaN has no whole number to round to; infinity ends at the largest widget size.
    return std::isnan(length) ? 1 : qRound(std::clamp<double>(length, 1, QWIDGETSIZE_MAX));
}

} // namespace

Scale9Bitmap::Scale9Bitmap(const QPixmap& bitmap, QRect grid, QWidget* parent)
    : QWidget(parent),
      m_bitmap(bitmap),
      m_grid(checkedGrid(bitmap.size(), grid)),
      m_rightColWidth(bitmap.width() - m_grid.x() - m_grid.width()),
      m_bottomRowHeight(bitmap.height() - m_grid.y() - m_grid.height()) {
    resize(bitmap.size());
}

void Scale9Bitmap::setScale9Grid(const QRect& grid) {
    m_grid = grid;
    update();
}

void Scale9Bitmap::setShowGrid(bool show) {
    m_showGrid = show;
    update();
}

void Scale9Bitmap::setDrawnSize(QSizeF size) {
    resize(wholePixels(size.width()), wholePixels(size.height()));
}

void Scale9Bitmap::setScale(double scaleX, double scaleY) {
    // Relative to the bitmap, not to the present size, so repeated calls do not add up.
    setDrawnSize({m_bitmap.width() * scaleX, m_bitmap.height() * scaleY});
}

void Scale9Bitmap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // The grid grown by its borders is the source: 12 wide at x 10 with a right column of 8 covers
    // 0 to 30. Equal source and target borders keep the corners unscaled.
    qDrawBorderPixmap(&painter, rect(), borders(), m_bitmap, m_grid + borders(), borders());
    if (!m_showGrid)
        return;
    painter.setPen(QColor(0x00FF00));
    for (const int y : {m_grid.y(), height() - m_bottomRowHeight})
        painter.drawLine(0, y, width(), y);
    for (const int x : {m_grid.x(), width() - m_rightColWidth})
        painter.drawLine(x, 0, x, height());
}

} // namespace parlobox
