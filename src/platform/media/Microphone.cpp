/*
 * Runs one capture for however many users a microphone has, and hands its packets to the
 * publishers as a signal. The first addUser() builds the capture and the last removeUser()
 * destroys it. Packets pass through the engine's mailbox before encoded() is emitted, under a
 * ticket that is renewed with the capture. Settings are clamped and kept even without a capture,
 * for the next one to start with.
 */
#include "platform/media/Microphone.h"

#include "platform/media/MediaEngine.h"
#include "platform/media/capture/MicrophoneCapture.h"
#include "platform/system/Mailbox.h"

#include <algorithm>

namespace parlobox {

namespace {

MicrophoneSettings inRange(MicrophoneSettings settings) {
    settings.format.rate = std::clamp(settings.format.rate, 5, 44);
    settings.format.encodeQuality = std::clamp(settings.format.encodeQuality, 0, 10);
    settings.format.framesPerPacket = std::clamp(settings.format.framesPerPacket, 1, 8);
    settings.noiseSuppressionLevel = std::clamp(settings.noiseSuppressionLevel, -90, 0);
    settings.gain = std::clamp(settings.gain, 0, 100);
    settings.silenceLevel = std::clamp(settings.silenceLevel, 0, 100);
    // The type is spelled out since 1h is not in milliseconds, and deduction needs a single type.
    settings.silenceTimeout = std::clamp<Milliseconds>(settings.silenceTimeout, 0ms, 1h);
    settings.echoPath = std::clamp(settings.echoPath, 0ms, 512ms);
    return settings;
}

} // namespace

Microphone::Microphone(MediaEngine& engine, QString name, std::unique_ptr<media::MicrophoneDriver> driver)
    : m_engine(engine), m_name(std::move(name)), m_driver(std::move(driver)) {}

Microphone::~Microphone() = default;

bool Microphone::isMuted() const {
    return m_driver->isRefused();
}

int Microphone::activityLevel() const {
    return m_capture ? m_capture->activityLevel() : 0;
}

void Microphone::setSettings(const MicrophoneSettings& settings) {
    m_settings = inRange(settings);
    if (m_capture)
        m_capture->setSettings(m_settings);
}

void Microphone::setGain(int gain) {
    // Goes through setSettings() so that the gain is clamped as well: 130 becomes 100.
    MicrophoneSettings settings = m_settings;
    settings.gain = gain;
    setSettings(settings);
}

void Microphone::addUser() {
    if (m_users++ == 0)
        startCapture();
}

void Microphone::removeUser() {
    if (--m_users > 0)
        return;
    // The capture goes first, as its callback posts with this ticket.
    m_capture.reset();
    m_ticket.reset();
}

void Microphone::startCapture() {
    m_ticket = Mailbox::makeTicket();
    // Holds the ticket weakly; a shared copy would keep it alive after removeUser().
    const auto deliver = [this, ticket = std::weak_ptr(m_ticket)](media::VoicePacket packet) {
        m_engine.mailbox().post(ticket,
                                [this, packet = std::move(packet)] { emit encoded(packet.body, packet.captured); });
    };
    m_capture = std::make_unique<media::MicrophoneCapture>(*m_driver, m_engine.mixer(), m_settings, deliver);
}

} // namespace parlobox
