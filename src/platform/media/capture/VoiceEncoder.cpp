#include "platform/media/capture/VoiceEncoder.h"

#include <algorithm>
#include <cmath>

namespace parlobox::media {

namespace {

constexpr double FULL_SCALE = 32767;
/// The level falls by half in this time, so that a meter read twice a second still sees each word.
constexpr Milliseconds LEVEL_HALF_LIFE = 150ms;
/// How far counting samples may stray from the clock before the clock is believed.
constexpr Milliseconds MAX_DRIFT = 200ms;

/// A device or file can hand over samples that are no number, which no cast may meet; they are silence.
qint16 clipped(double sample) {
    return std::isnan(sample) ? 0 : static_cast<qint16>(std::clamp(sample, -FULL_SCALE, FULL_SCALE));
}

/// Silence makes up for what is missing.
std::vector<qint16> takeFrame(Samples& samples, size_t size) {
    std::vector<qint16> frame(size);
    const size_t count = std::min(size, samples.size());
    std::ranges::transform(SampleSpan(samples).first(count), frame.begin(),
                           [](float sample) { return clipped(sample * FULL_SCALE); });
    dropFront(samples, count);
    return frame;
}

int noiseLevelOf(const MicrophoneSettings& settings) {
    return settings.format.codec == SoundCodec::Speex ? settings.noiseSuppressionLevel : 0;
}

} // namespace

VoiceEncoder::VoiceEncoder(const MicrophoneSettings& settings)
    : m_settings(settings),
      m_codec(settings.format),
      m_filter(m_codec.rate(), static_cast<int>(m_codec.frameSize()), settings.echoPath, noiseLevelOf(settings)),
      m_heardResampler(m_codec.rate()),
      m_playedResampler(m_codec.rate()) {}

bool VoiceEncoder::adopt(const MicrophoneSettings& settings) {
    if (settings.format != m_settings.format || settings.echoPath != m_settings.echoPath ||
        noiseLevelOf(settings) != noiseLevelOf(m_settings))
        return false;
    m_settings = settings;
    return true;
}

std::vector<VoicePacket> VoiceEncoder::encode(SampleSpan heard, SampleSpan played, Instant time) {
    m_heardResampler.convert(heard, m_heard);
    m_playedResampler.convert(played, m_played);
    keepTime(time - durationOf(m_heard.size(), m_codec.rate()));

    std::vector<VoicePacket> packets;
    while (m_heard.size() >= m_codec.frameSize()) {
        const std::vector<qint16> frame = takeCleanFrame();
        m_time += durationOf(frame.size(), m_codec.rate());
        measure(frame);
        QByteArray body = m_codec.encode(frame);
        if (!body.isEmpty() && m_time - *m_lastLoud <= m_settings.silenceTimeout)
            packets.push_back({std::move(body), m_time - durationOf(m_codec.packetSize(), m_codec.rate())});
    }
    return packets;
}

void VoiceEncoder::keepTime(Instant firstSampleHeard) {
    // Sound can be read late but never early, so a count that runs ahead of the clock is always wrong.
    if (m_time < firstSampleHeard - MAX_DRIFT)
        m_time = firstSampleHeard;
    else if (m_time > firstSampleHeard)
        m_time -= std::min<Instant::duration>(m_time - firstSampleHeard, 1ms);
}

std::vector<qint16> VoiceEncoder::takeCleanFrame() {
    std::vector<qint16> frame = takeFrame(m_heard, m_codec.frameSize());
    m_filter.clean(frame, takeFrame(m_played, frame.size()));
    // The gain comes last: clipping, or a change of level, before the echo canceller would throw it off.
    const double factor = std::pow(m_settings.gain / 50.0, 2);
    std::ranges::transform(frame, frame.begin(), [=](qint16 sample) { return clipped(sample * factor); });
    return frame;
}

void VoiceEncoder::measure(std::span<const qint16> frame) {
    const auto [lowest, highest] = std::ranges::minmax(frame);
    const double peak = 100 * std::max<int>(-lowest, highest) / FULL_SCALE;
    const std::chrono::duration<double> length = durationOf(frame.size(), m_codec.rate());
    m_level = std::max(peak, m_level * std::exp2(-length / LEVEL_HALF_LIFE));
    if (peak >= m_settings.silenceLevel || !m_lastLoud)
        m_lastLoud = m_time;
}

} // namespace parlobox::media
