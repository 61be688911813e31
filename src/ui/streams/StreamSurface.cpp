/*
 * Paints the current frame of a view onto a tile, or a placeholder while there is none, then the
 * overlay of a derived class, and last the rounded corners. Resizing, showing or changing the
 * screen tells the picture the wanted size in device pixels, and each new frame schedules a
 * repaint. The view is held weakly, so once it is gone the tile is filled with the backdrop
 * colour.
 */
#include "ui/streams/StreamSurface.h"

#include "client/streams/StreamView.h"
#include "ui/toolkit/Indicators.h"

#include <QEvent>
#include <QPainter>

namespace parlobox {

namespace {

/// A square of `backdrop` with a round hole; its quarters mask a tile's corners far more cheaply than a clip.
QPixmap cornerMask(int radius, const QColor& backdrop, qreal scale) {
    QPixmap mask(QSize(2 * radius, 2 * radius) * scale);
    mask.setDevicePixelRatio(scale);
    mask.fill(Qt::transparent);
    QPainter painter(&mask);
    painter.fillRect(mask.rect(), backdrop);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawing now erases by the brush's opacity, so the ellipse cuts the hole and its antialiased
    // rim leaves a soft edge.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(0, 0, 2 * radius, 2 * radius);
    return mask;
}

} // namespace

StreamSurface::StreamSurface(StreamView& view, QWidget* parent)
    : QWidget(parent), m_view(&view), m_spinner(new Spinner(theme::CONTROL_HEIGHT_SMALL, this)) {
    // Qt no longer clears the background, so each paint has to cover the whole tile.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&view.picture(), &VideoViewer::frameChanged, this, qOverload<>(&QWidget::update));
    observe(this, view.loading, [this](bool loading) {
        m_spinner->setVisible(loading);
        update();
    });
}

void StreamSurface::setCorners(int radius, const QColor& backdrop) {
    m_radius = radius;
    m_backdrop = backdrop;
    // Radius and colour are baked into the mask; the next paint makes a new one.
    m_corners = {};
    update();
}

StreamView* StreamSurface::streamView() const {
    return m_view;
}

void StreamSurface::setVideoSize() {
    m_view->picture().setSize(size() * devicePixelRatioF(), Qt::KeepAspectRatio);
}

bool StreamSurface::event(QEvent* event) {
    const QEvent::Type type = event->type();
    // A move to another screen can change the pixel ratio, and with it the wanted size, while the
    // widget's own size stays the same.
    if (m_view && (type == QEvent::Resize || type == QEvent::Show || type == QEvent::ScreenChangeInternal)) {
        m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
        setVideoSize();
    }
    return QWidget::event(event);
}

void StreamSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!m_view)
        return painter.fillRect(rect(), m_backdrop);
    if (const QImage frame = m_view->picture().frame(); frame.isNull())
        paintPlaceholder(painter);
    else
        paintFrame(painter, frame);
    // The overlay comes before the corners, so that they also round off whatever it paints there.
    paintOverlay(painter);
    paintCorners(painter);
}

void StreamSurface::paintPlaceholder(QPainter& painter) {
    painter.fillRect(rect(), theme::RAISED);
}

void StreamSurface::paintFrame(QPainter& painter, const QImage& frame) {
    // In device pixels, so that the frame is copied and never resampled.
    const qreal scale = devicePixelRatioF();
    const QRect tile(QPoint(), size() * scale);
    // Centres the frame: one of 200 by 112 in a tile of 200 by 150 starts 19 pixels down. It does
    // not cover the tile, so black is laid underneath first.
    const QRect area(QPoint(tile.width() - frame.width(), tile.height() - frame.height()) / 2, frame.size());
    if (!area.contains(tile))
        painter.fillRect(rect(), Qt::black);
    painter.save();
    painter.scale(1 / scale, 1 / scale);
    painter.drawImage(area.topLeft(), frame);
    painter.restore();
    // Reports the frame's place within the window, in device pixels, after it has been drawn.
    m_view->picture().notePainted(area.translated(mapTo(window(), QPoint()) * scale));
}

void StreamSurface::paintCorners(QPainter& painter) {
    if (m_radius <= 0)
        return;
    if (m_corners.isNull() || m_corners.devicePixelRatio() != devicePixelRatioF())
        m_corners = cornerMask(m_radius, m_backdrop, devicePixelRatioF());
    // Source rectangles count device pixels, target positions logical ones. With a radius of 8 at
    // scale 2 the mask is 32 pixels wide, and the right-hand quarters start at 16 in it but at
    // width() - 8 on the tile.
    const qreal quarter = m_corners.width() / 2.0;
    for (const int right : {0, 1})
        for (const int bottom : {0, 1})
            painter.drawPixmap(QPointF(right * (width() - m_radius), bottom * (height() - m_radius)), m_corners,
                               QRectF(right * quarter, bottom * quarter, quarter, quarter));
}

} // namespace parlobox
