#pragma once

#include "client/whiteboard/Mark.h"

#include <QImage>

#include <vector>

namespace parlobox {

class Drawing;

/// The marks of a drawing as pixels at one zoom. A new mark is painted onto what is there, so the cost of a stroke
/// does not grow with the lesson; only a removal or a new zoom paints them all again.
class MarkLayer {
public:
    /// Beyond this the layer is not kept, and every paint draws the marks itself.
    static constexpr qint64 MAX_PIXELS = 16 << 20;

    explicit MarkLayer(const Drawing& drawing) : m_drawing(drawing) {}

    /// Forgets the pixels when the size or the zoom changes.
    void resize(QSize pixels, double scale);
    void add(const Mark& mark);
    void invalidate() { m_isCurrent = false; }

    /// Paints the part of the layer within `area`, in the layer's pixels.
    void paint(QPainter& painter, const QRect& area);
    /// In the layer's pixels; what must be painted again for this mark.
    QRect areaOf(const Mark& mark) const;

    std::size_t bytes() const { return std::size_t(m_pixels.sizeInBytes()); }

private:
    void rebuild();
    void paintMarks(QPainter& painter, const QRect& area) const;

    const Drawing& m_drawing;
    QSize m_size;
    double m_scale = 1;
    QImage m_pixels;
    bool m_isCurrent = false;
};

} // namespace parlobox
