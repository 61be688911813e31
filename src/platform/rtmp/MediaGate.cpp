/*
 * Judges each packet by the bytes still waiting on the link. Video stops once the link has been
 * behind for too long or has stalled, and returns with the first key frame after the backlog has
 * shrunk to 64 KiB.
 */
#include "platform/rtmp/MediaGate.h"

namespace parlobox::rtmp {

namespace {

constexpr qint64 BEHIND_BYTES = 64 * 1024;
/// One large key frame puts even a good link behind for a moment.
constexpr qint32 PATIENCE_MS = 1000;

} // namespace

bool MediaGate::admits(const MediaPacket& packet, qint64 backlog) {
    if (packet.isCodecHeader())
        return true;
    if (!packet.isVideo())
        return backlog <= STALLED_BYTES;
    watch(packet.timestamp, backlog);
    m_awaitsKeyFrame = m_congested || (m_awaitsKeyFrame && !packet.isKeyFrame());
    return !m_awaitsKeyFrame;
}

void MediaGate::watch(quint32 timestamp, qint64 backlog) {
    if (backlog <= BEHIND_BYTES) {
        m_behindSince.reset();
        m_congested = false;
        return;
    }
    m_behindSince = m_behindSince.value_or(timestamp);
    // Lateness is measured in stream time, and the signed difference stays right when time stamps
    // wrap.
    if (static_cast<qint32>(timestamp - *m_behindSince) > PATIENCE_MS || backlog > STALLED_BYTES)
        m_congested = true;
}

} // namespace parlobox::rtmp
