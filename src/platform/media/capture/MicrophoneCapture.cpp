/*
 * Reads the microphone every 10 ms, pairs its sound with what the mixer played if echo is to be
 * cancelled, and delivers encoded packets. Each tick calls followSettings() first, since capture()
 * relies on the encoder made there.
 */
#include "platform/media/capture/MicrophoneCapture.h"

#include "platform/media/sound/Mixer.h"
#include "platform/media/sound/SoundPipe.h"

namespace parlobox::media {

namespace {
constexpr Milliseconds READ_INTERVAL = 10ms;
constexpr Milliseconds DEVICE_ABSENCE = 500ms;
} // namespace

MicrophoneCapture::MicrophoneCapture(MicrophoneDriver& driver, Mixer& mixer, const MicrophoneSettings& settings,
                                     std::function<void(VoicePacket)> deliver)
    : m_mixer(mixer),
      m_hearsSpeaker(driver.hearsSpeaker()),
      m_read(driver.open()),
      m_deliver(std::move(deliver)),
      m_settings(settings),
      m_thread(READ_INTERVAL, [this](Instant) {
          followSettings();
          capture();
      }) {}

void MicrophoneCapture::followSettings() {
    MicrophoneSettings settings = m_settings.get();
    // Cleared before adopt() compares, so a new echo path does not rebuild the encoder for a
    // device that cannot hear the speaker.
    if (!m_hearsSpeaker)
        settings.echoPath = 0ms;
    if (m_encoder && m_encoder->adopt(settings))
        return;
    m_encoder.emplace(settings);
    m_played = settings.echoPath > 0ms ? m_mixer.tap(1s) : nullptr;
    m_aligner = {};
}

void MicrophoneCapture::capture() {
    EchoAligner::Pair sound{.heard = m_read()};
    const Instant time = now();
    if (m_played)
        sound = m_aligner.align(sound.heard, m_played->read());

    if (!sound.heard.empty()) {
        m_lastHeard = time;
        // Samples waiting in the aligner are newer than those passed on: with 20 ms waiting, the
        // sound encoded now ended 20 ms ago.
        for (VoicePacket& packet : m_encoder->encode(sound.heard, sound.played, time - durationOf(m_aligner.waiting())))
            m_deliver(std::move(packet));
    }
    m_activityLevel = time - m_lastHeard < DEVICE_ABSENCE ? m_encoder->activityLevel() : 0;
}

} // namespace parlobox::media
