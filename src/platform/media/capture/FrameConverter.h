#pragma once

#include "platform/media/codec/Scaler.h"
#include "platform/media/threads/Guarded.h"
#include "platform/media/threads/WorkerPool.h"

#include <QVideoFrame>

namespace parlobox::media {

/// Brings what a real camera delivers, in one of its few modes, to the size and the rate that were asked for.
class FrameConverter final : public Task {
public:
    FrameConverter(WorkerPool& pool, QSize size, double fps, std::shared_ptr<PictureSink> sink);

    /// One thread at a time.
    void offer(const QVideoFrame& frame, Instant captured);

private:
    std::optional<Instant> run() override;
    RawPicture convert(QVideoFrame& frame);

    WorkerPool& m_pool;
    const QSize m_size;
    const Instant::duration m_period;
    const std::shared_ptr<PictureSink> m_sink;
    Instant m_nextWanted;
    Guarded<std::pair<QVideoFrame, Instant>> m_waiting;
    Scaler m_scaler;
};

} // namespace parlobox::media
