/*
 * Shows the pictures of one source at a time, scaled to the viewer's size. attach() gives the
 * source's feed a new queue and registers the viewer with the presenter; advance() then takes one
 * picture from the queue, stores it and announces it through signals. frame() hands out the stored
 * picture and tells the feed that it was shown. detach() drops the queue but leaves the last
 * picture in place until clear() or another picture replaces it.
 */
#include "platform/media/VideoViewer.h"

#include "platform/media/picture/FrameQueue.h"
#include "platform/media/picture/PictureFeed.h"
#include "platform/media/picture/Presenter.h"
#include "platform/system/Stats.h"

#include <utility>

namespace parlobox {

VideoViewer::VideoViewer(QObject* parent) : QObject(parent) {}

VideoViewer::~VideoViewer() {
    detach();
}

void VideoViewer::attach(VideoSource* source) {
    if (source && source == m_source)
        return;
    detach();
    if (!source)
        return;
    m_source = source;
    m_queue = std::make_shared<media::FrameQueue>();
    // Set before the feed knows the queue, so that the first picture can already have the right
    // size.
    m_queue->setSize(m_size, m_mode, m_bounds);
    source->addUser();
    source->feed()->presenter().add(this);
    source->feed()->addQueue(m_queue);
}

void VideoViewer::detach() {
    m_queue.reset();
    // Keeps frame() from reporting a serial of the former source to the next one.
    m_frameSerial = 0;
    if (VideoSource* source = std::exchange(m_source, nullptr)) {
        source->feed()->presenter().remove(this);
        source->removeUser();
    }
}

void VideoViewer::clear() {
    // Empties the queue first, as a waiting picture would otherwise replace the blank one at the
    // next advance().
    while (m_queue && m_queue->pop()) {
    }
    m_frameSerial = 0;
    if (hasFrame())
        show({}, {});
}

void VideoViewer::setSize(QSize size, Qt::AspectRatioMode mode, QSize bounds) {
    if (size == m_size && mode == m_mode && bounds == m_bounds)
        return;
    m_size = size;
    m_mode = mode;
    m_bounds = bounds;
    if (m_source) {
        m_queue->setSize(size, mode, bounds);
        m_source->feed()->refresh();
    }
}

QImage VideoViewer::frame() {
    if (m_source)
        m_source->feed()->noteShown(m_frameSerial, m_frameTimestamp);
    return m_frame;
}

void VideoViewer::notePainted(QRect area) {
    if (!stats::isOn() || !m_source)
        return;
    const QSize scaled = media::FrameQueue::scaledSize(m_naturalSize, m_size, m_mode);
    // Stores the new place and compares the old one in one step, so repeated painting at the same
    // place is noted once.
    if (std::exchange(m_notedPlace, {area, scaled}) == std::pair(area, scaled))
        return;
    stats::note("frame-area", QString("%1 %2 %3 %4 %5 %6 %7")
                                  .arg(m_source->feed()->label())
                                  .arg(area.x())
                                  .arg(area.y())
                                  .arg(area.width())
                                  .arg(area.height())
                                  .arg(scaled.width())
                                  .arg(scaled.height()));
}

bool VideoViewer::advance() {
    auto next = m_source ? m_queue->pop() : std::nullopt;
    if (!next)
        return false;
    m_frameSerial = next->serial;
    m_frameTimestamp = next->timestamp;
    show(std::move(next->image), next->naturalSize);
    return true;
}

void VideoViewer::show(QImage frame, QSize naturalSize) {
    m_frame = std::move(frame);
    // A slot may delete this viewer, after which no member may be touched and no second signal
    // sent.
    const QPointer self(this);
    if (std::exchange(m_naturalSize, naturalSize) != naturalSize)
        emit naturalSizeChanged(naturalSize);
    if (self)
        emit frameChanged();
}

} // namespace parlobox
