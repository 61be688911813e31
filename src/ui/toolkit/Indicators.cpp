/*
 * Paints two small indicators, a turning arc and a round avatar. The spinner's animation asks for
 * a repaint at each new step, and the paint code turns that step into an angle. An avatar shows
 * its picture if the bytes could be decoded, else the name's initial on a colour derived from the
 * name, else a general icon. The static paint() holds that whole choice, so the widget and code
 * that has only a painter draw alike.
 */
#include "ui/toolkit/Indicators.h"

#include "ui/toolkit/EmbedUtil.h"
#include "ui/toolkit/Icons.h"

#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace parlobox {

namespace {

constexpr int SPINNER_STEPS = 30;
constexpr int FULL_CIRCLE = 360 * 16;

/// From teal to violet: red is kept for muted and banned.
QColor colorFor(const QString& name) {
    // One of eight hues, 16 degrees apart, from 165 to 277. A checksum of 13 gives 13 % 8 = 5, so
    // 165 + 80 = 245.
    return QColor::fromHsl(165 + qChecksum(name.toUtf8()) % 8 * 16, 105, 98);
}

QString initialOf(const QString& name) {
    // A grapheme may span several QChars, such as an emoji or a letter with a combining accent;
    // taking just the first would cut it apart.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    return name.left(finder.toNextBoundary()).toUpper();
}

QBrush pictureBrush(const QImage& picture, const QRect& area) {
    // The shorter side fills the area, which has to be square, and the longer one is cropped
    // evenly. A 160 by 80 picture in a 40 by 40 area at the origin is scaled by 0.5 and starts at
    // (-20, 0).
    const qreal scale = qreal(area.width()) / std::min(picture.width(), picture.height());
    const QPointF corner = QRectF(area).center() - QPointF(picture.width(), picture.height()) * scale / 2;
    QBrush brush(picture);
    brush.setTransform(QTransform::fromTranslate(corner.x(), corner.y()).scale(scale, scale));
    return brush;
}

} // namespace

Spinner::Spinner(int size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size, size);
    m_turn.setStartValue(0);
    m_turn.setEndValue(SPINNER_STEPS);
    m_turn.setDuration(1000);
    m_turn.setLoopCount(-1);
    connect(&m_turn, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void Spinner::paintEvent(QPaintEvent*) {
    const qreal stroke = std::max(2.0, width() / 12.0);
    const QRectF ring = QRectF(rect()).adjusted(stroke, stroke, -stroke, -stroke);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme::ACCENT_SOFT, stroke));
    painter.drawEllipse(ring);
    painter.setPen(QPen(theme::ACCENT_TEXT, stroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts angles in sixteenths of a degree, anticlockwise, hence the minus. Step 10 of 30
    // starts the quarter arc at -120 degrees.
    painter.drawArc(ring, -m_turn.currentValue().toInt() * FULL_CIRCLE / SPINNER_STEPS, FULL_CIRCLE / 4);
}

Avatar::Avatar(int size, QWidget* parent) : QWidget(parent) {
    setFixedSize(size, size);
}

void Avatar::setName(const QString& name) {
    m_name = name;
    setAccessibleName(name);
    update();
}

void Avatar::setPicture(const QByteArray& bytes) {
    m_picture = QImage::fromData(bytes);
    if (hasPicture())
        m_picture = m_picture.scaled(size() * 2, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    update();
}

void Avatar::paint(QPainter& painter, const QRect& area, const QString& name, const QImage& picture) {
    const QString initial = initialOf(name.trimmed());
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    if (picture.isNull())
        painter.setBrush(initial.isEmpty() ? theme::CONTROL : colorFor(name));
    else
        painter.setBrush(pictureBrush(picture, area));
    painter.drawEllipse(area);
    if (picture.isNull() && initial.isEmpty()) {
        paintIcon(painter, area, EmbedUtil::headImg, theme::TEXT_MUTED, area.height() * 3 / 5);
    } else if (picture.isNull()) {
        painter.setPen(theme::TEXT);
        // An area 2 high would give 2 * 3 / 7 = 0, and a font needs a size above zero.
        painter.setFont(theme::font(std::max(1, area.height() * 3 / 7), QFont::DemiBold));
        painter.drawText(area, Qt::AlignCenter, initial);
    }
    painter.restore();
}

void Avatar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_name, m_picture);
}

} // namespace parlobox
