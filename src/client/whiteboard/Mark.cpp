/*
 * Holds the geometry and painting of single marks. Style::of() brings raw numbers into range and
 * packs opacity into the colours, which paint() then uses as they are. The arrow's head is
 * computed in one place for both bounds() and paint(), and a label is measured with the font it is
 * painted in, so that the boxes agree with what appears on the page.
 */
#include "client/whiteboard/Mark.h"

#include "platform/amf/Numbers.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace parlobox {

namespace {

constexpr double MAX_LINE_SIZE = 255;
constexpr int LABEL_FONT_SIZE = 12;
constexpr int LABEL_FLAGS = int(Qt::AlignLeft | Qt::AlignTop) | Qt::TextDontClip;

// NaN needs its own test, since std::clamp would hand it through and rounding it to an integer is
// undefined.
double within(double value, double limit) {
    return std::isnan(value) ? 0 : std::clamp(value, 0.0, limit);
}

// Replaces whatever the top byte held: 0xFF0000 with an alpha of 128 becomes 0x80FF0000.
QRgb withAlpha(QRgb color, int alpha) {
    return (color & RGB_MASK) | QRgb(alpha) << 24;
}

/// A width of 0 is Qt's hairline.
QPen penOf(const Style& style) {
    return {QColor::fromRgba(style.line), style.lineSize, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin};
}

/// What the pen's tip newly covers on its way. Whole lines would overlap at their ends, and turn a translucent
/// stroke into a string of beads.
QPainterPath sweptArea(const QLineF& way, double width) {
    // The outline runs round the front of the tip at the end, then back round the front of the tip
    // at the start, which leaves out what the previous segment covered. For a width of 10 from (0,
    // 0) to (20, 0) the area reaches from x = 5 to x = 25 along the middle.
    const auto tipAt = [width](QPointF centre) {
        return QRectF(centre.x() - width / 2, centre.y() - width / 2, width, width);
    };
    QPainterPath area;
    area.arcMoveTo(tipAt(way.p2()), way.angle() - 90);
    area.arcTo(tipAt(way.p2()), way.angle() - 90, 180);
    area.arcTo(tipAt(way.p1()), way.angle() + 90, -180);
    return area;
}

} // namespace

// An alpha of 0.5 gives 127.5, which is rounded to 128.
Style Style::of(double lineSize, double lineAlpha, double lineColor, double fillColor, double fillAlpha) {
    const auto colorOf = [](double color, double alpha) {
        return withAlpha(QRgb(toInt(color)), qRound(255 * within(alpha, 1)));
    };
    return {within(lineSize, MAX_LINE_SIZE), colorOf(lineColor, lineAlpha), colorOf(fillColor, fillAlpha)};
}

Mark Mark::label(QPointF topLeft, const QString& text, QRgb color) {
    // The measured size fixes the opposite corner, so bounds() later gives the text's box without
    // measuring again.
    const QSizeF size = QFontMetricsF(labelFont()).size(0, text);
    return {Kind::Label, topLeft, QRectF(topLeft, size).bottomRight(), {.line = withAlpha(color, 255)}, text};
}

QFont Mark::labelFont() {
    QFont font;
    // Pixels rather than points, so the size does not depend on the screen's resolution.
    font.setPixelSize(LABEL_FONT_SIZE);
    return font;
}

// The wings of an arrow can stick out sideways from the box between its ends, so the head is
// counted in.
QRectF Mark::bounds() const {
    return kind == Kind::Arrow ? QPolygonF(arrowHead() << from << to).boundingRect() : QRectF(from, to).normalized();
}

QRectF Mark::paintedArea() const {
    const double margin = kind == Kind::Label ? LABEL_FONT_SIZE : style.lineSize / 2;
    return bounds().adjusted(-margin, -margin, margin, margin);
}

// Angles count upwards while y grows downwards, hence the swapped y difference and the minus in
// step(). With a line size of 2 from (0, 0) to (100, 0) the reach is 6: the tip is (100, 0), the
// notch (94, 0) and the wings (91, -5) and (91, 5).
QPolygonF Mark::arrowHead() const {
    const double reach = std::trunc(style.lineSize + 4);
    const int angle = toInt(qRadiansToDegrees(std::atan2(toInt(from.y() - to.y()), toInt(to.x() - from.x()))));
    const auto step = [](QPointF origin, double length, int degrees) {
        const double radians = qDegreesToRadians(double(degrees));
        return QPointF(std::trunc(origin.x() + length * std::cos(radians)),
                       std::trunc(origin.y() - length * std::sin(radians)));
    };
    const QPointF notch = step(to, -reach, angle);
    return QList{step(to, 0, 0), step(notch, reach, angle + 120), notch, step(notch, reach, angle + 240)};
}

void Mark::paint(QPainter& painter) const {
    const bool isBox = kind == Kind::Rectangle || kind == Kind::Ellipse;
    // Boxes of line size 0 get no outline, whereas lines of that size are still drawn as
    // hairlines.
    painter.setPen(isBox && style.lineSize == 0 ? QPen(Qt::NoPen) : penOf(style));
    // An arrow's head takes the line's colour and borrows just the opacity of the fill.
    painter.setBrush(QColor::fromRgba(kind == Kind::Arrow ? withAlpha(style.line, qAlpha(style.fill)) : style.fill));
    switch (kind) {
    case Kind::Continuation:
        // Overlap shows only through translucent ink, so an opaque segment can be a plain line; a
        // hairline has no area to fill.
        if (qAlpha(style.line) < 255 && style.lineSize > 0)
            return painter.fillPath(sweptArea({from, to}, style.lineSize), painter.pen().brush());
        [[fallthrough]];
    case Kind::Line:
        return painter.drawLine(from, to);
    case Kind::Arrow:
        painter.drawLine(from, to);
        return painter.drawPolygon(arrowHead());
    case Kind::Rectangle:
        return painter.drawRect(bounds());
    case Kind::Ellipse:
        return painter.drawEllipse(bounds());
    case Kind::Label:
        painter.setFont(labelFont());
        return painter.drawText(bounds(), LABEL_FLAGS, text);
    }
}

} // namespace parlobox
