#pragma once

#include "platform/system/Clock.h"

#include <span>
#include <vector>

struct SpeexEchoState_;
struct SpeexPreprocessState_;

namespace parlobox::media {

/// Takes the speaker's echo and steady noise out of a microphone's sound, frame by frame.
class VoiceFilter {
public:
    /// An `echoPath` or a `noiseLevel` of 0 leaves that step out.
    VoiceFilter(int rate, int frameSize, Milliseconds echoPath, int noiseLevel);
    VoiceFilter(const VoiceFilter&) = delete;
    VoiceFilter& operator=(const VoiceFilter&) = delete;
    ~VoiceFilter();

    /// `played` is what went to the speaker meanwhile.
    void clean(std::vector<qint16>& heard, std::span<const qint16> played);

private:
    SpeexEchoState_* m_echo = nullptr;
    SpeexPreprocessState_* m_noise = nullptr;
};

} // namespace parlobox::media
