/*
 * Passes the newest picture to a worker, which encodes it and delivers each resulting body with
 * the time of capture.
 */
#include "platform/media/capture/VideoEncodeTask.h"

namespace parlobox::media {

void VideoEncodeTask::take(const RawPicture& picture, Instant captured) {
    m_waiting.set({picture, captured});
    m_pool.schedule(*this);
}

std::optional<Instant> VideoEncodeTask::run() {
    if (const auto [picture, captured] = m_waiting.exchange({}); picture) {
        // A key frame request is used up only when there is a picture to encode.
        for (const QByteArray& body : m_encoder.encode(*picture, m_settings.get(), m_wantsKeyFrame.exchange(false)))
            m_deliver(body, captured);
    }
    return std::nullopt;
}

} // namespace parlobox::media
