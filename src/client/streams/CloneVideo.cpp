/*
 * Publishes a chosen extra camera under the clone's own stream name. The clone is remembered apart
 * from the stream, so update() can drop the stream when video may not be sent and open it again
 * later.
 */
#include "client/streams/CloneVideo.h"

#include "client/core/Core.h"
#include "client/streams/OutStream.h"
#include "client/streams/StreamRules.h"
#include "client/streams/Streams.h"
#include "platform/media/MediaEngine.h"

namespace parlobox {

namespace {

Camera* cameraOf(const User& clone, MediaEngine& media) {
    bool isNumber = false;
    // The camera's index follows the suffix in the id: an own id, the suffix and "2" give camera
    // 2.
    const int index = clone.id().str().section(SUFFIX_CLONE, 1, 1).toInt(&isNumber);
    return isNumber && index >= 0 ? media.camera(index) : nullptr;
}

} // namespace

CloneVideo::CloneVideo(Streams& streams) : m_streams(streams) {
    Core& core = streams.core;
    connect(&core.stay, &Stay::disconnected, this, &CloneVideo::closeCloneVideo);
    connect(&core.stay, &Stay::ended, this, &CloneVideo::closeCloneVideo);
    observe(this, [&model = core.model] { return maySendVideo(model.self()); }, [this](bool) { update(); });
}

CloneVideo::~CloneVideo() = default;

void CloneVideo::publishCloneVideo(const UserPtr& user) {
    // The suffix is part of the comparison, so the own id "12" does not claim a clone of "123".
    const bool isOwn = user && user->id().str().startsWith(m_streams.core.model.self().id().str() + SUFFIX_CLONE);
    m_clone = isOwn ? user : nullptr;
    update();
}

void CloneVideo::update() {
    const QmliveModelLocator& model = m_streams.core.model;
    // The old stream ends before a new one opens, also when none follows.
    m_outStream.reset();
    if (m_clone && maySendVideo(model.self()))
        m_outStream = OutStream::open(model, m_streams.media);
    if (!m_outStream)
        return;
    if (Camera* camera = cameraOf(*m_clone, m_streams.media)) {
        m_streams.devices.applyMode(*camera);
        m_streams.devices.renewBandwidth(*camera);
        m_outStream->publisher.attachCamera(camera);
    }
    m_outStream->publisher.setH264Settings(m_streams.devices.h264Settings);
    m_outStream->stream.publish(streamName(model, *m_clone));
}

} // namespace parlobox
