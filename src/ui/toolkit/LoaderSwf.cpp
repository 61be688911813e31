/*
 * Plays a still or animated picture from bytes in memory, keeping the current frame as an image
 * that paintEvent() and the size hint read.
 */
#include "ui/toolkit/LoaderSwf.h"

#include <QPainter>

namespace parlobox {

LoaderSwf::LoaderSwf(QWidget* parent) : QWidget(parent) {
    connect(&m_movie, &QMovie::frameChanged, this, [this] {
        m_frame = m_movie.currentImage();
        update();
    });
}

void LoaderSwf::setBytes(const QByteArray& bytes) {
    m_movie.stop();
    m_frame = {};
    // QBuffer refuses new data while it is open, so it is closed first.
    m_bytes.close();
    m_bytes.setData(bytes);
    m_bytes.open(QIODevice::ReadOnly);
    m_movie.setDevice(&m_bytes);
    // Started even while hidden, so that the first frame is there for the size hint; only then is
    // it paused.
    m_movie.start();
    if (!isVisible())
        m_movie.setPaused(true);
    updateGeometry();
    update();
}

void LoaderSwf::paintEvent(QPaintEvent*) {
    if (m_frame.isNull())
        return;
    // Bounding by the picture's own size prevents enlarging: 100 by 50 in a 40 by 40 widget
    // becomes 40 by 20, but 20 by 20 stays as it is.
    QRect target({}, m_frame.size().scaled(m_frame.size().boundedTo(size()), Qt::KeepAspectRatio));
    target.moveCenter(rect().center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_frame);
}

} // namespace parlobox
