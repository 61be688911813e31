#pragma once

#include "platform/media/sound/Samples.h"

#include <cstdint>

namespace parlobox::media {

/// Pairs what the microphone heard with what the mixer played. An echo can be cancelled only while its delay stays
/// the same to the sample, so whichever comes first waits for the other; only a lasting surplus is thrown away.
class EchoAligner {
public:
    struct Pair {
        Samples heard;
        Samples played;
    };

    /// Both of the result are equally long.
    Pair align(SampleSpan heard, SampleSpan played);
    /// Samples that were heard and are still waiting.
    size_t waiting() const { return m_heard.size(); }

private:
    void dropLastingSurplus(size_t paired);

    Samples m_heard;
    Samples m_played;
    bool m_hasStarted = false;
    size_t m_sinceReview = 0;
    size_t m_leastSurplus = SIZE_MAX;
};

} // namespace parlobox::media
