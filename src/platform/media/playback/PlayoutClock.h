#pragma once

#include "platform/media/threads/Instant.h"

#include <optional>

namespace parlobox::media {

/// Decides when each time stamp of a live stream is played. It stays behind the arriving packets by the buffer time,
/// or by as much as their recent jitter needs, and gives up whatever delay is no longer needed.
class PlayoutClock {
public:
    /// Delay beyond the buffer time that is shed at once; less than this goes within two review periods.
    static constexpr Milliseconds MAX_EXCESS = 500ms;
    static constexpr Milliseconds REVIEW_PERIOD = 1s;
    /// The least time between a packet's arrival and its turn: two blocks of the mixer.
    static constexpr Milliseconds MARGIN = 40ms;

    void setBufferTime(Milliseconds time);
    Milliseconds bufferTime() const { return m_buffer; }

    void noteArrival(Milliseconds timestamp, Instant arrived);
    /// Valid after the first arrival.
    Instant due(Milliseconds timestamp) const { return *m_origin + timestamp; }

private:
    /// When time stamp 0 would have arrived, going by the packets of one review period.
    struct Review {
        Instant started;
        Instant earliest;
        Instant latest;
    };

    void concludeReview();

    Milliseconds m_buffer{0};
    /// When time stamp 0 is played.
    std::optional<Instant> m_origin;
    std::optional<Review> m_review;
};

} // namespace parlobox::media
