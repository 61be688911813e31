/*
 * Owns the reader, the encoder and the thread that drives them. Other threads reach that work only
 * through the guarded settings and the atomic level, so a new setting takes effect at the next
 * tick.
 */
#pragma once

#include "platform/media/capture/Drivers.h"
#include "platform/media/capture/EchoAligner.h"
#include "platform/media/capture/VoiceEncoder.h"
#include "platform/media/threads/Guarded.h"
#include "platform/media/threads/Metronome.h"

#include <atomic>

namespace parlobox::media {

class Mixer;
class SoundPipe;

/// An open microphone, and the thread that turns its sound into packets.
class MicrophoneCapture {
public:
    /// `deliver` is called on that thread.
    MicrophoneCapture(MicrophoneDriver& driver, Mixer& mixer, const MicrophoneSettings& settings,
                      std::function<void(VoicePacket)> deliver);

    void setSettings(const MicrophoneSettings& settings) { m_settings.set(settings); }
    int activityLevel() const { return m_activityLevel; }

private:
    void followSettings();
    void capture();

    Mixer& m_mixer;
    const bool m_hearsSpeaker;
    const MicrophoneDriver::Reader m_read;
    const std::function<void(VoicePacket)> m_deliver;
    Guarded<MicrophoneSettings> m_settings;
    std::atomic<int> m_activityLevel = 0;

    // From here to m_lastHeard, everything is used by the thread alone and needs no lock.
    std::optional<VoiceEncoder> m_encoder;
    std::shared_ptr<SoundPipe> m_played;
    EchoAligner m_aligner;
    Instant m_lastHeard;

    // Declared last, so that it is constructed after all that its ticks use and destroyed before
    // it.
    Metronome m_thread;
};

} // namespace parlobox::media
