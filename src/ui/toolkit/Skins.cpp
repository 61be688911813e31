/*
 * Paints containers from a SkinStyle along one path: the final paintEvent sets up an antialiased
 * painter and hands it to the virtual draw. An override that wants the border and the colour calls
 * the base draw first and paints over it; the tiling ones leave it out. The constructor turns the
 * border thickness into content margins, so contentsRect() is the area inside the border for
 * pictures and gradients.
 */
#include "ui/toolkit/Skins.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace parlobox {

namespace {

/// A fill inside the border has tighter corners than the border.
constexpr int CORNER_INSET = 2;

// Runs clockwise from the left edge; Qt counts arc angles counter-clockwise, hence the -90. The
// radii are not clamped, so the two on a side must fit its length.
QPainterPath roundedBox(const QRectF& box, qreal top, qreal bottom) {
    QPainterPath path(QPointF(box.left(), box.top() + top));
    path.arcTo(box.left(), box.top(), 2 * top, 2 * top, 180, -90);
    path.lineTo(box.right() - top, box.top());
    path.arcTo(box.right() - 2 * top, box.top(), 2 * top, 2 * top, 90, -90);
    path.lineTo(box.right(), box.bottom() - bottom);
    path.arcTo(box.right() - 2 * bottom, box.bottom() - 2 * bottom, 2 * bottom, 2 * bottom, 0, -90);
    path.lineTo(box.left() + bottom, box.bottom());
    path.arcTo(box.left(), box.bottom() - 2 * bottom, 2 * bottom, 2 * bottom, 270, -90);
    path.closeSubpath();
    return path;
}

} // namespace

QMDrawBorderSkin::QMDrawBorderSkin(SkinStyle style, QWidget* parent) : QWidget(parent), m_style(std::move(style)) {
    setContentsMargins(QMargins() + m_style.borderThickness);
}

void QMDrawBorderSkin::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
}

void QMDrawBorderSkin::draw(QPainter& painter) const {
    // A pen is centred on its outline, so the box shrinks by half the stroke to keep it all inside
    // the widget: a border of 3 moves the outline in by 1.5.
    const qreal half = m_style.borderThickness / 2.0;
    painter.setPen(half > 0 ? QPen(m_style.borderColor, 2 * half, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                            : QPen(Qt::NoPen));
    painter.setBrush(m_style.backgroundColor);
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), m_style.cornerRadius,
                            m_style.cornerRadius);
}

QRect QMBackgroundPositionSkin::imageRect() const {
    return QStyle::alignedRect(Qt::LeftToRight, skinStyle().backgroundPosition, skinStyle().backgroundImage.size(),
                               contentsRect());
}

void QMBackgroundPositionSkin::draw(QPainter& painter) const {
    QMDrawBorderSkin::draw(painter);
    // A picture larger than the content area sticks out of it: centred, 100 pixels in 60 start at
    // -20. The clip keeps them off the border.
    painter.setClipRect(contentsRect());
    painter.drawPixmap(imageRect(), skinStyle().backgroundImage);
}

void QMBackgroundSkin::draw(QPainter& painter) const {
    const SkinStyle& style = skinStyle();
    if (style.backgroundImage.isNull() || style.backgroundImageRepeat == SkinStyle::Repeat::None)
        return QMBackgroundPositionSkin::draw(painter);
    // Without a position, a row or a column starts at the origin.
    const QPoint start = style.backgroundPosition == Qt::AlignCenter ? QPoint() : imageRect().topLeft();
    // Tiling both ways starts at the widget's corner and ignores the position. The area for a row
    // is just as high as the picture, so only one row fits.
    QRect area = rect();
    if (style.backgroundImageRepeat == SkinStyle::Repeat::X)
        area = {0, start.y(), width(), style.backgroundImage.height()};
    else if (style.backgroundImageRepeat == SkinStyle::Repeat::Y)
        area = {start.x(), 0, style.backgroundImage.width(), height()};
    painter.drawTiledPixmap(area, style.backgroundImage);
}

void QMBackgroundRepeatSkin::draw(QPainter& painter) const {
    painter.drawTiledPixmap(rect(), skinStyle().backgroundImage);
}

void QMBackgroundGradientSkin::draw(QPainter& painter) const {
    QMDrawBorderSkin::draw(painter);
    const SkinStyle& style = skinStyle();
    QLinearGradient gradient(0, 0, 0, contentsRect().height());
    gradient.setStops({{0, style.fillColors.first}, {1, style.fillColors.second}});
    // With a corner radius of 8, a bottom radius of 0 gives 6 for all corners after the inset.
    // Square lower corners take a 1 or 2, which the inset brings down to 0.
    const int bottom = style.bottomCornerRadius != 0 ? style.bottomCornerRadius : style.cornerRadius;
    painter.fillPath(
        roundedBox(contentsRect(), std::max(style.cornerRadius - CORNER_INSET, 0), std::max(bottom - CORNER_INSET, 0)),
        gradient);
}

} // namespace parlobox
