/*
 * Keeps a drawing's marks painted in one image, so that a repaint copies pixels instead of
 * stroking each mark again. resize() and invalidate() make the image stale, and the next paint()
 * rebuilds it from the drawing's entries. While it is stale, add() does nothing, since that
 * rebuild goes through all entries anyway.
 */
#include "ui/whiteboard/MarkLayer.h"

#include "client/whiteboard/Drawing.h"

#include <QPainter>

namespace parlobox {

namespace {

/// Anti-aliasing and round caps reach a little past a mark's own area.
constexpr int MARGIN = 2;

} // namespace

void MarkLayer::resize(QSize pixels, double scale) {
    if (pixels == m_size && scale == m_scale)
        return;
    m_size = pixels;
    m_scale = scale;
    m_pixels = QImage();
    m_isCurrent = false;
}

QRect MarkLayer::areaOf(const Mark& mark) const {
    // At scale 1.5 a right edge at 20.5 falls on 30.75, is rounded out to 31 and ends at 33 with
    // the margin.
    const QRectF area = mark.paintedArea();
    const QRectF scaled(area.topLeft() * m_scale, area.bottomRight() * m_scale);
    return scaled.toAlignedRect().adjusted(-MARGIN, -MARGIN, MARGIN, MARGIN);
}

void MarkLayer::add(const Mark& mark) {
    if (!m_isCurrent || m_pixels.isNull())
        return;
    QPainter painter(&m_pixels);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(m_scale, m_scale);
    mark.paint(painter);
}

void MarkLayer::paint(QPainter& painter, const QRect& area) {
    // The cast keeps the product from overflowing an int. A layer of 5000 by 4000 has 20,000,000
    // pixels, above the limit of 16,777,216, so its marks are drawn directly.
    if (qint64(m_size.width()) * m_size.height() > MAX_PIXELS)
        return paintMarks(painter, area);
    if (!m_isCurrent)
        rebuild();
    painter.drawImage(area, m_pixels, area);
}

void MarkLayer::rebuild() {
    if (m_pixels.size() != m_size)
        m_pixels = QImage(m_size, QImage::Format_ARGB32_Premultiplied);
    m_pixels.fill(Qt::transparent);
    QPainter painter(&m_pixels);
    paintMarks(painter, m_pixels.rect());
    m_isCurrent = true;
}

void MarkLayer::paintMarks(QPainter& painter, const QRect& area) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(area);
    painter.scale(m_scale, m_scale);
    for (const Drawing::Entry& entry : m_drawing.entries())
        if (areaOf(entry.mark).intersects(area))
            entry.mark.paint(painter);
    painter.restore();
}

} // namespace parlobox
