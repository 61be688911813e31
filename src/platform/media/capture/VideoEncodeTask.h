#pragma once

#include "platform/media/codec/VideoEncoder.h"
#include "platform/media/threads/Guarded.h"
#include "platform/media/threads/WorkerPool.h"

#include <atomic>

namespace parlobox::media {

/// Encodes a camera's pictures for one publisher. Only the newest picture waits, so a slow machine sends fewer
/// frames and not later ones.
class VideoEncodeTask final : public PictureSink, public Task {
public:
    /// Called on a worker thread with the body of each video tag.
    using Deliver = std::function<void(const QByteArray& body, Instant captured)>;

    VideoEncodeTask(WorkerPool& pool, Deliver deliver) : m_pool(pool), m_deliver(std::move(deliver)) {}

    void setSettings(VideoEncoder::Settings settings) { m_settings.set(std::move(settings)); }
    void requestKeyFrame() { m_wantsKeyFrame = true; }
    void take(const RawPicture& picture, Instant captured) override;

private:
    std::optional<Instant> run() override;

    WorkerPool& m_pool;
    const Deliver m_deliver;
    Guarded<VideoEncoder::Settings> m_settings;
    Guarded<std::pair<RawPicture, Instant>> m_waiting;
    std::atomic<bool> m_wantsKeyFrame = false;
    VideoEncoder m_encoder;
};

} // namespace parlobox::media
