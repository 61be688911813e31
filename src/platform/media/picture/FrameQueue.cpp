/*
 * Scales pictures to a viewer's size and keeps the newest few until they are taken out. The mutex
 * guards the wanted shape and the waiting frames, but is free during scaling, so that neither a
 * resize nor a pop waits for it. The scaler and the record of the last push are used without it,
 * which is why pushes must not overlap.
 */
#include "platform/media/picture/FrameQueue.h"

#include "platform/media/codec/Av.h"

#include <algorithm>
#include <utility>

namespace parlobox::media {

namespace {
/// Filling a tile with a picture of a forged shape could ask for any size.
constexpr QSize MAX_SIZE{8192, 8192};
} // namespace

void FrameQueue::setSize(QSize size, Qt::AspectRatioMode mode, QSize bounds) {
    const std::lock_guard lock(m_mutex);
    m_size = size;
    m_mode = mode;
    m_bounds = bounds;
}

// A very flat picture keeps at least one pixel: 8000x2 fitted into 100x100 would have height 0 and
// becomes 100x1.
QSize FrameQueue::scaledSize(QSize naturalSize, QSize size, Qt::AspectRatioMode mode) {
    return size.isEmpty() ? naturalSize : naturalSize.scaled(size, mode).expandedTo({1, 1}).boundedTo(MAX_SIZE);
}

QSize FrameQueue::sizeFor(QSize naturalSize) {
    const std::lock_guard lock(m_mutex);
    return scaledSize(naturalSize, m_size, m_mode);
}

std::pair<QSize, QRect> FrameQueue::shapeFor(QSize naturalSize) {
    // Must come before the lock, since sizeFor takes the same mutex.
    const QSize scaled = sizeFor(naturalSize);
    const std::lock_guard lock(m_mutex);
    const QSize shown = m_bounds.isEmpty() ? scaled : scaled.boundedTo(m_bounds);
    if (shown == scaled)
        return {scaled, QRect()};
    // What is cut off would be scaled in vain.
    const QSize part(std::max(1, int(qint64(naturalSize.width()) * shown.width() / scaled.width())),
                     std::max(1, int(qint64(naturalSize.height()) * shown.height() / scaled.height())));
    // The part is centred: 1920x1080 scaled to 640x360 with bounds 480x360 uses 1440x1080 from x =
    // 240.
    return {shown,
            QRect(QPoint((naturalSize.width() - part.width()) / 2, (naturalSize.height() - part.height()) / 2), part)};
}

bool FrameQueue::showsSmaller(QSize naturalSize) {
    const QSize shown = sizeFor(naturalSize);
    // Whole numbers keep the limit exact: 1920x1080 shown at 1440x810 still counts as smaller.
    return shown.width() * 4 <= naturalSize.width() * 3 && shown.height() * 4 <= naturalSize.height() * 3;
}

quint64 FrameQueue::push(const AVFrame& picture, quint64 serial) {
    const auto [size, part] = shapeFor(sizeOf(picture));
    // Noted before scaling, so a picture that gives no image is reported as dropped once and not
    // tried again at that size.
    if (std::exchange(m_lastPushed, {serial, size}) == std::pair(serial, size))
        return 0;
    QImage image = m_scaler.toImage(picture, size, part);
    if (image.isNull())
        return serial;

    const std::lock_guard lock(m_mutex);
    // A frame still waiting from before a resize is replaced, not shown twice.
    if (!m_frames.empty() && m_frames.back().serial == serial)
        m_frames.pop_back();
    m_frames.push_back({std::move(image), sizeOf(picture), serial, picture.pts});
    if (m_frames.size() <= CAPACITY)
        return 0;
    const quint64 dropped = m_frames.front().serial;
    m_frames.pop_front();
    return dropped;
}

std::optional<FrameQueue::Frame> FrameQueue::pop() {
    const std::lock_guard lock(m_mutex);
    if (m_frames.empty())
        return std::nullopt;
    Frame frame = std::move(m_frames.front());
    m_frames.pop_front();
    return frame;
}

} // namespace parlobox::media
