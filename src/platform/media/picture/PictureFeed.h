#pragma once

#include "platform/media/picture/RawPicture.h"
#include "platform/media/threads/WorkerPool.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace parlobox::media {

class FrameQueue;
class Presenter;

/// The worker threads' side of a VideoSource: it hands each picture to the encoders and to the viewers' queues.
/// The latest is kept, so that a new or resized viewer of a still picture need not wait for the next.
class PictureFeed final : public PictureSink, public Task {
public:
    PictureFeed(WorkerPool& pool, Presenter& presenter) : m_pool(pool), m_presenter(presenter) {}

    Presenter& presenter() const { return m_presenter; }

    /// Both stay for as long as someone else holds them.
    void addQueue(std::weak_ptr<FrameQueue> queue);
    void addSink(std::weak_ptr<PictureSink> sink);

    void take(const RawPicture& picture, Instant captured) override;
    /// Encoders want every detail; viewers only what their size shows.
    bool wantsFullDetail() const override;
    /// Offers the latest picture to the queues again.
    void refresh();
    void forgetPicture();
    QSize naturalSize() const;

    /// For the UI thread. A picture counts once, however many viewers show it.
    void noteShown(quint64 serial, qint64 timestamp);
    /// Names the source in what is reported of its pictures.
    void setLabel(const QString& label) { m_label = label; }
    const QString& label() const { return m_label; }
    qint64 framesShown() const { return m_shown; }
    qint64 framesDropped() const { return m_dropped; }

private:
    std::optional<Instant> run() override;
    void fillQueues();

    WorkerPool& m_pool;
    Presenter& m_presenter;

    mutable std::mutex m_mutex;
    std::vector<std::weak_ptr<FrameQueue>> m_queues;
    std::vector<std::weak_ptr<PictureSink>> m_sinks;
    RawPicture m_latest;
    quint64 m_serial = 0;

    /// Held while scaling, so the UI thread never takes it.
    std::mutex m_fillMutex;
    quint64 m_lastDropped = 0;
    std::atomic<qint64> m_dropped = 0;

    QString m_label = "-";
    quint64 m_lastShown = 0;
    qint64 m_shown = 0;
};

} // namespace parlobox::media
