/*
 * Gives a source its own picture feed, built on the engine's worker pool and presenter, and takes
 * the picture size from it.
 */
#include "platform/media/VideoSource.h"

#include "platform/media/MediaEngine.h"
#include "platform/media/picture/PictureFeed.h"

namespace parlobox {

VideoSource::VideoSource(MediaEngine& engine)
    : m_feed(std::make_shared<media::PictureFeed>(engine.pool(), engine.presenter())) {}

VideoSource::~VideoSource() = default;

QSize VideoSource::naturalSize() const {
    return m_feed->naturalSize();
}

} // namespace parlobox
