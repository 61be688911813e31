/*
 * Passes each new picture to the sinks directly and to the viewers' queues by way of fillQueues,
 * then wakes the presenter. A new queue or a refresh sends the latest picture the same way, but
 * from a pool task. One mutex guards the members and the latest picture, and is released before
 * sinks or queues are called; a second one keeps fills apart.
 */
#include "platform/media/picture/PictureFeed.h"

#include "platform/media/picture/FrameQueue.h"
#include "platform/media/picture/Presenter.h"
#include "platform/media/threads/Survivors.h"
#include "platform/system/Stats.h"

#include <algorithm>

namespace parlobox::media {

void PictureFeed::addQueue(std::weak_ptr<FrameQueue> queue) {
    std::unique_lock lock(m_mutex);
    addMember(m_queues, std::move(queue));
    // refresh locks this mutex again through naturalSize.
    lock.unlock();
    refresh();
}

void PictureFeed::addSink(std::weak_ptr<PictureSink> sink) {
    const std::lock_guard lock(m_mutex);
    addMember(m_sinks, std::move(sink));
}

void PictureFeed::take(const RawPicture& picture, Instant captured) {
    std::unique_lock lock(m_mutex);
    m_latest = picture;
    ++m_serial;
    const auto sinks = survivors(m_sinks);
    lock.unlock();

    for (const auto& sink : sinks)
        sink->take(picture, captured);
    fillQueues();
}

bool PictureFeed::wantsFullDetail() const {
    std::unique_lock lock(m_mutex);
    // Without a picture there is no size to compare, so full detail is the answer.
    if (!m_latest || !survivors(m_sinks).empty())
        return true;
    const QSize natural = sizeOf(*m_latest);
    const auto queues = survivors(m_queues);
    lock.unlock();
    return queues.empty() ||
           std::ranges::any_of(queues, [&](const auto& queue) { return !queue->showsSmaller(natural); });
}

void PictureFeed::refresh() {
    if (!naturalSize().isEmpty())
        m_pool.schedule(*this);
}

// One fill per request; no further turn is asked for.
std::optional<Instant> PictureFeed::run() {
    fillQueues();
    return std::nullopt;
}

void PictureFeed::fillQueues() {
    // Taken before the picture is read: otherwise a slower thread could push an older picture
    // after a newer one. It also keeps pushes to a queue from overlapping.
    const std::lock_guard filling(m_fillMutex);
    std::unique_lock lock(m_mutex);
    const RawPicture picture = m_latest;
    const quint64 serial = m_serial;
    const auto queues = survivors(m_queues);
    lock.unlock();
    if (!picture || queues.empty())
        return;

    for (const auto& queue : queues) {
        // Several queues may drop the same picture, which counts once: drops of 7, 7 and 8 add
        // two.
        if (const quint64 dropped = queue->push(*picture, serial); dropped > m_lastDropped) {
            m_lastDropped = dropped;
            ++m_dropped;
        }
    }
    m_presenter.wake();
}

// The serial goes on from where it was, as the counts of shown and dropped pictures rely on rising
// numbers.
void PictureFeed::forgetPicture() {
    const std::lock_guard lock(m_mutex);
    m_latest.reset();
}

QSize PictureFeed::naturalSize() const {
    const std::lock_guard lock(m_mutex);
    return m_latest ? sizeOf(*m_latest) : QSize();
}

void PictureFeed::noteShown(quint64 serial, qint64 timestamp) {
    // After 12 has been shown, another viewer's 12 or a late 11 adds nothing.
    if (serial <= m_lastShown)
        return;
    m_lastShown = serial;
    ++m_shown;
    if (stats::isOn())
        stats::note("paint", m_label + ' ' + QString::number(timestamp));
}

} // namespace parlobox::media
