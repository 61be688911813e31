#pragma once

#include "platform/media/MediaSettings.h"
#include "platform/media/capture/VoiceFilter.h"
#include "platform/media/codec/Resampler.h"
#include "platform/media/codec/SoundEncoder.h"
#include "platform/media/threads/Instant.h"

#include <optional>

namespace parlobox::media {

struct VoicePacket {
    QByteArray body;
    Instant captured;
};

/// The way from a microphone's samples to packets: echo and noise removal, gain, level meter, silence gate and codec.
class VoiceEncoder {
public:
    explicit VoiceEncoder(const MicrophoneSettings& settings);

    /// Takes over the new settings, or returns false if they need a new encoder.
    bool adopt(const MicrophoneSettings& settings);

    /// `played` is what went to the speaker meanwhile: as long as `heard`, or empty without echo cancelling.
    /// `time` is when the last sample was heard.
    std::vector<VoicePacket> encode(SampleSpan heard, SampleSpan played, Instant time);
    int activityLevel() const { return qRound(m_level); }

private:
    void keepTime(Instant firstSampleHeard);
    std::vector<qint16> takeCleanFrame();
    void measure(std::span<const qint16> frame);

    MicrophoneSettings m_settings;
    SoundEncoder m_codec;
    VoiceFilter m_filter;
    Resampler m_heardResampler;
    Resampler m_playedResampler;
    Samples m_heard;
    Samples m_played;

    /// When the first sample of m_heard was heard. It moves with the samples, so that time stamps do not jitter.
    Instant m_time;
    std::optional<Instant> m_lastLoud;
    double m_level = 0;
};

} // namespace parlobox::media
