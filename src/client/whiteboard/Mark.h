#pragma once

#include <QFont>
#include <QPolygonF>
#include <QRectF>
#include <QRgb>
#include <QString>

class QPainter;

namespace parlobox {

/// No page reaches this far from its corner; a point beyond it is nonsense.
inline constexpr double MAX_COORDINATE = 100'000;

/// How a mark is drawn. The colours carry their opacity.
struct Style {
    double lineSize = 0;
    QRgb line = 0;
    QRgb fill = 0;

    /// From the five settings of a stroke, each brought into its range.
    static Style of(double lineSize, double lineAlpha, double lineColor, double fillColor, double fillAlpha);

    bool operator==(const Style&) const = default;
};

/// One thing drawn on a page, in page coordinates: a shape, a label, or one segment of a freehand stroke.
struct Mark {
    enum class Kind {
        Line,
        Continuation, ///< A line that starts where the last one of its stroke ended.
        Arrow,
        Rectangle,
        Ellipse,
        Label
    };

    Kind kind = Kind::Line;
    QPointF from;
    QPointF to;
    Style style;
    QString text = {};

    static Mark label(QPointF topLeft, const QString& text, QRgb color);
    static QFont labelFont();

    /// Without the width of the outline.
    QRectF bounds() const;
    /// Covers all that paint() may touch, but for a hairline's pixel.
    QRectF paintedArea() const;
    /// Tip, wing, notch and wing.
    QPolygonF arrowHead() const;

    void paint(QPainter& painter) const;

    bool operator==(const Mark&) const = default;
};

} // namespace parlobox
