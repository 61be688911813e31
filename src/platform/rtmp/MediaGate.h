#pragma once

#include "platform/rtmp/MediaPacket.h"

#include <optional>

namespace parlobox::rtmp {

/// Decides which packets go onto a link that may be too slow for them. Video goes first and resumes only at a key
/// frame, so that whatever arrives can be decoded; sound and data go only when the link has all but stopped.
class MediaGate {
public:
    /// With more than this waiting, nothing that can be dropped is sent.
    static constexpr qint64 STALLED_BYTES = 2 * 1024 * 1024;

    bool admits(const MediaPacket& packet, qint64 backlog);
    /// For when frames were left out for some other reason.
    void awaitKeyFrame() { m_awaitsKeyFrame = true; }
    /// True from the first frame dropped for a slow link until the link has caught up.
    bool isCongested() const { return m_congested; }

private:
    void watch(quint32 timestamp, qint64 backlog);

    bool m_awaitsKeyFrame = true;
    bool m_congested = false;
    /// The time stamp at which the link fell behind.
    std::optional<quint32> m_behindSince;
};

} // namespace parlobox::rtmp
