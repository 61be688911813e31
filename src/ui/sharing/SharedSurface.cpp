/*
 * Draws a shared picture's empty face and name plate, and tells the stream's picture how large to
 * be. Changes of mode end in setVideoSize(), which either takes the stream's own size or fits the
 * picture to the widget. The plate is kept as a rendered pixmap, and whatever changes its name or
 * level clears that pixmap and asks for a repaint.
 */
#include "ui/sharing/SharedSurface.h"

#include "client/streams/StreamView.h"
#include "ui/toolkit/Icons.h"

#include <QPainter>

namespace parlobox {

namespace {

constexpr int EMPTY_ICON_SIZE = 40;

} // namespace

SharedSurface::SharedSurface(StreamView& view, const QString& emptyIcon, QWidget* parent)
    : StreamSurface(view, parent), m_emptyIcon(emptyIcon) {
    // A new stream size matters only at natural size; otherwise the widget's size decides.
    connect(&view.picture(), &VideoViewer::naturalSizeChanged, this, [this] {
        if (m_natural)
            setVideoSize();
    });
    observe(this, view.micActivityLevel, [this](int level) {
        m_plate.level = level * 2;
        m_renderedPlate = {};
        update();
    });
}

void SharedSurface::setUser(const UserPtr& user) {
    m_user = user;
    m_plate.name = user ? user->name().str() : QString();
    m_renderedPlate = {};
    update();
}

void SharedSurface::setAspectMode(Qt::AspectRatioMode mode) {
    m_mode = mode;
    setVideoSize();
}

void SharedSurface::setNaturalSize(bool natural) {
    m_natural = natural;
    setVideoSize();
}

// The signal carries the widget's size in logical pixels, but the picture is sized in device
// pixels: 400 by 300 at a ratio of 1.5 becomes 600 by 450. Until the stream has a size of its own,
// natural mode falls back to fitting.
void SharedSurface::setVideoSize() {
    StreamView* view = streamView();
    if (!view)
        return;
    emit resized(size());
    const QSize natural = view->picture().naturalSize();
    if (m_natural && !natural.isEmpty())
        view->picture().setSize(natural, Qt::IgnoreAspectRatio);
    else
        view->picture().setSize(size() * devicePixelRatioF(), m_mode);
}

void SharedSurface::paintPlaceholder(QPainter& painter) {
    painter.fillRect(rect(), theme::RAISED);
    // The icon takes a third of the height, up to 40: a height of 90 gives 30, and one below 3
    // gives 0, which draws nothing.
    const int extent = std::min(EMPTY_ICON_SIZE, height() / 3);
    QRect icon(0, 0, extent, extent);
    icon.moveCenter(rect().center());
    if (extent > 0)
        paintIcon(painter, icon, m_emptyIcon, theme::TEXT_DISABLED);
}

void SharedSurface::paintOverlay(QPainter& painter) {
    if (!m_user)
        return;
    const bool compact = width() < 240;
    const int room = width() - 2 * theme::SPACE_SMALL;
    // Rendered on the first paint after a reset and reused by later ones. With no room between the
    // margins a null pixmap stays null.
    if (m_renderedPlate.isNull() && room > 0)
        m_renderedPlate = m_plate.render(room, compact, devicePixelRatioF());
    const QSizeF plate = m_renderedPlate.deviceIndependentSize();
    painter.drawPixmap(QPointF(theme::SPACE_SMALL, height() - theme::SPACE_SMALL - plate.height()), m_renderedPlate);
}

} // namespace parlobox
