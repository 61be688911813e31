#include "platform/media/capture/VoiceFilter.h"

#include "platform/media/sound/Samples.h"

#include <speex/speex_echo.h>
#include <speex/speex_preprocess.h>

namespace parlobox::media {

namespace {
/// The buffers between mixer and speaker, and between microphone and here, lengthen every echo by up to this.
constexpr Milliseconds DEVICE_DELAY = 250ms;
} // namespace

VoiceFilter::VoiceFilter(int rate, int frameSize, Milliseconds echoPath, int noiseLevel) {
    if (echoPath > 0ms) {
        m_echo = speex_echo_state_init(frameSize, static_cast<int>(samplesIn(echoPath + DEVICE_DELAY, rate)));
        speex_echo_ctl(m_echo, SPEEX_ECHO_SET_SAMPLING_RATE, &rate);
    }
    // It is not told of the echo canceller: its non-linear suppression would cut off two people talking at once.
    if (noiseLevel != 0) {
        m_noise = speex_preprocess_state_init(frameSize, rate);
        speex_preprocess_ctl(m_noise, SPEEX_PREPROCESS_SET_NOISE_SUPPRESS, &noiseLevel);
    }
}

VoiceFilter::~VoiceFilter() {
    if (m_echo)
        speex_echo_state_destroy(m_echo);
    if (m_noise)
        speex_preprocess_state_destroy(m_noise);
}

void VoiceFilter::clean(std::vector<qint16>& heard, std::span<const qint16> played) {
    if (m_echo) {
        const std::vector<qint16> withEcho = heard;
        speex_echo_cancellation(m_echo, withEcho.data(), played.data(), heard.data());
    }
    if (m_noise)
        speex_preprocess_run(m_noise, heard.data());
}

} // namespace parlobox::media
