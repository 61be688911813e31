#include "platform/media/playback/Playback.h"

#include <algorithm>

namespace parlobox::media {

std::optional<Instant> Playback::run() {
    if (m_isStopped)
        return std::nullopt;
    if (const auto turn = m_queue.takePicture(now())) {
        const MediaPacket& packet = turn->entry.packet;
        m_videoDecoder.setSparesDetail(!m_pictures->wantsFullDetail());
        const RawPicture picture = m_videoDecoder.decode(packet.body, turn->entry.header, packet.timestamp);
        if (picture && !turn->isOvertaken)
            m_pictures->take(picture, turn->entry.arrived);
        else
            ++m_framesDropped;
    }
    // Not earlier than now, so that a stream that is behind takes turns with the others.
    const auto next = m_queue.nextPictureDue();
    return next ? std::optional(std::max(*next, now())) : std::nullopt;
}

bool Playback::mixInto(std::span<float> block, Instant time) {
    if (m_isStopped)
        return false;
    const float volume = m_volume;
    while (m_decoded.size() < block.size()) {
        const auto entry = m_queue.takeSound(time + durationOf(m_decoded.size()), m_isSounding);
        if (!entry)
            break;
        if (volume > 0)
            m_soundDecoder.decodeTag(entry->packet.body, entry->header, m_decoded);
        m_isSounding = !m_decoded.empty();
    }

    const size_t count = std::min(block.size(), m_decoded.size());
    float* const out = block.data();
    const float* const in = m_decoded.data();
    for (size_t i = 0; i < count; ++i)
        out[i] += in[i] * volume;
    dropFront(m_decoded, count);
    m_isSounding = count == block.size();
    return true;
}

} // namespace parlobox::media
