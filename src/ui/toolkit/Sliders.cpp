/*
 * Draws a slider and handles its mouse input itself, while QSlider keeps the range, the value, the
 * keys and the wheel. A press marks the slider as down and notes where the thumb was gripped,
 * moves go through dragTo, and the release ends the hold; QSlider's own signals are turned into
 * `dragged` and `released` on the way. Painting and dragging share travel() and the same
 * upside-down flag, so the thumb stays under the pointer.
 */
#include "ui/toolkit/Sliders.h"

#include "ui/toolkit/EmbedUtil.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Popup.h"
#include "ui/toolkit/ToolTips.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace parlobox {

namespace {

/// The thumb's square includes the room for its focus ring.
constexpr int THUMB = 20;
constexpr int KNOB = 14;
constexpr int PREFERRED_LENGTH = 140;

// The radius is held to half the shorter side: 4 on a bar 4 pixels thick becomes 2. Weight 0 needs
// NoPen, as a Qt pen of width 0 still draws a thin line.
void paintBar(QPainter& painter, const QRect& area, int radius, const QColor& fill, const QColor& line, int weight) {
    const qreal rounding = std::min<qreal>(radius, std::min(area.width(), area.height()) / 2.0);
    painter.setPen(weight > 0 ? QPen(line, weight) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(area, rounding, rounding);
}

} // namespace

QMSlider::QMSlider(Qt::Orientation orientation, const Caption& name, QWidget* parent) : QSlider(orientation, parent) {
    setCursor(Qt::PointingHandCursor);
    setMaximum(100);
    bindAccessibleName(this, name);
    connect(this, &QSlider::sliderMoved, this, &QMSlider::dragged);
    connect(this, &QSlider::sliderReleased, this, [this] { emit released(sliderPosition()); });
    // Keys and the wheel arrive here after the position has changed but before the value has.
    // Equal numbers mean that nothing moved, as with a key press at the end of the range. The
    // value is set first, so that listeners read the new one.
    connect(this, &QSlider::actionTriggered, this, [this] {
        if (isSliderDown() || sliderPosition() == value())
            return;
        setValue(sliderPosition());
        emit dragged(value());
        emit released(value());
    });
}

QMSlider::~QMSlider() {
    // The tip is a child of the window, so it would outlive the slider.
    delete m_dataTip;
}

void QMSlider::setLook(const Look& look) {
    m_look = look;
    update();
}

// A value that comes during a hold is dropped, not kept for later: after the release the slider
// shows the user's choice until the next call.
void QMSlider::showValue(int value) {
    if (!isSliderDown())
        setValue(value);
}

int QMSlider::travel() const {
    return std::max(0, along({width(), height()}) - THUMB);
}

QRect QMSlider::band(int start, int length, int thickness) const {
    if (isHorizontal())
        return {start, (height() - thickness) / 2, length, thickness};
    return {(width() - thickness) / 2, start, thickness, length};
}

QRect QMSlider::thumbRect() const {
    // In a range of 0 to 100, 25 on a slider 140 long has 120 pixels of travel and puts the thumb
    // at 30; on a vertical one it is at 90, counted from the top.
    return band(QStyle::sliderPositionFromValue(minimum(), maximum(), sliderPosition(), travel(), !isHorizontal()),
                THUMB, THUMB);
}

QRect QMSlider::highlightRect() const {
    const int centre = along(thumbRect().topLeft()) + THUMB / 2;
    if (isHorizontal())
        return band(0, centre, m_look.trackThickness);
    return band(centre, height() - centre, m_look.trackThickness);
}

QSize QMSlider::sizeHint() const {
    return isHorizontal() ? QSize(PREFERRED_LENGTH, THUMB) : QSize(THUMB, PREFERRED_LENGTH);
}

QSize QMSlider::minimumSizeHint() const {
    return {THUMB, THUMB};
}

void QMSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1 : 0.5);
    paintBar(painter, band(0, along({width(), height()}), m_look.trackThickness), m_look.cornerRadius,
             m_look.trackColor, m_look.trackBorderColor, m_look.borderWeight);
    if (m_look.showTrackHighlight)
        paintBar(painter, highlightRect(), m_look.cornerRadius, m_look.trackHighLightColor, theme::ACCENT_TEXT,
                 m_look.borderWeightHighLight);
    if (isHorizontal() && !m_look.txt.isEmpty()) {
        painter.setPen(m_look.txtColor);
        painter.setFont(theme::font(m_look.txtFontSize));
        painter.drawText(rect(), Qt::AlignCenter, m_look.txt);
    }
    // Painted first and larger, 20 against 14, so that a rim shows around the thumb.
    if (m_look.showThumb && (hasFocus() || isSliderDown()))
        paintIcon(painter, thumbRect(), Resources::ICO_SLIDER_THUMB, theme::ACCENT_HOVER, THUMB);
    if (m_look.showThumb)
        paintIcon(painter, thumbRect(), Resources::ICO_SLIDER_THUMB, theme::TEXT, KNOB);
}

void QMSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return event->ignore();
    const bool onThumb = thumbRect().contains(event->pos());
    // The grip is kept, so a thumb caught near its edge does not jump. A press elsewhere centres
    // the thumb on the pointer.
    m_grabOffset = onThumb ? along(event->pos() - thumbRect().topLeft()) : THUMB / 2;
    // Must precede dragTo: QSlider emits sliderMoved, and with it `dragged`, only while the slider
    // is down.
    setSliderDown(true);
    if (!onThumb)
        dragTo(event->pos());
    showDataTip();
    update();
}

void QMSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!isSliderDown())
        return event->ignore();
    dragTo(event->pos());
    showDataTip();
}

void QMSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return event->ignore();
    delete m_dataTip;
    setSliderDown(false);
    update();
}

void QMSlider::hideEvent(QHideEvent*) {
    // The tip belongs to the window and would stay when only the slider's page is hidden.
    if (m_dataTip)
        m_dataTip->deleteLater();
}

void QMSlider::dragTo(QPoint pointer) {
    const int exact =
        QStyle::sliderValueFromPosition(minimum(), maximum(), along(pointer) - m_grabOffset, travel(), !isHorizontal());
    const int step = std::max(1, singleStep());
    // Steps count from the minimum, but the maximum is always within reach: with steps of 30 from
    // 0 to 100, 50 becomes 60, while 100 stays instead of falling back to 90.
    setSliderPosition(exact == maximum() ? exact : minimum() + qRound(double(exact - minimum()) / step) * step);
}

void QMSlider::showDataTip() {
    delete m_dataTip;
    if (!m_dataTipFormat || !isVisible())
        return;
    m_dataTip = new UIToolTip(m_dataTipFormat(sliderPosition()));
    m_dataTip->setParent(window());
    m_dataTip->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_dataTip->adjustSize();
    const QSize size = m_dataTip->size();
    const QPoint thumb = mapTo(window(), thumbRect().center());
    // Above the thumb or to its right: a tip of 40 by 24 over a horizontal slider starts 20 left
    // of the thumb's centre and 38 above it.
    const QPoint offset =
        isHorizontal() ? QPoint(-size.width() / 2, -size.height() - KNOB) : QPoint(THUMB, -size.height() / 2);
    m_dataTip->move(keptInside(thumb + offset, size, window()->size()));
    m_dataTip->show();
    m_dataTip->raise();
}

} // namespace parlobox
