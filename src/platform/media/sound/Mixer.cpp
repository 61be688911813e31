/*
 * Mixes one block at a time on the metronome's thread and hands it to the taps and the speaker.
 * Other threads only leave new sources and taps under the mutex, for the next block to pick up.
 * The running sources, the block and the speaker belong to mix() and what it calls, and need no
 * lock.
 */
#include "platform/media/sound/Mixer.h"

#include "platform/media/sound/SoundPipe.h"
#include "platform/media/sound/SystemSound.h"
#include "platform/media/threads/Metronome.h"
#include "platform/media/threads/Survivors.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace parlobox::media {

namespace {

/// Reopening the speaker changes its delay, which the echo canceller then has to learn again.
constexpr Milliseconds SPEAKER_LINGER = 10s;

/// Many voices at once are rounded off, which is kinder to the ear than clipping.
float limited(float sample) {
    constexpr float KNEE = 0.8F;
    const float excess = std::abs(sample) - KNEE;
    // Up to 0.8 a sample passes unchanged, and beyond that it nears 1 without exceeding it: 1.0
    // becomes 0.8 + 0.2 * tanh(1), about 0.95.
    return excess <= 0 ? sample : std::copysign(KNEE + (1 - KNEE) * std::tanh(excess / (1 - KNEE)), sample);
}

} // namespace

Mixer::Mixer(bool useSpeaker) : m_useSpeaker(useSpeaker) {}

Mixer::~Mixer() = default;

void Mixer::add(std::shared_ptr<SoundSource> source) {
    const std::lock_guard lock(m_mutex);
    m_newSources.push_back(std::move(source));
    start();
}

std::shared_ptr<SoundPipe> Mixer::tap(Milliseconds capacity) {
    auto pipe = std::make_shared<SoundPipe>(capacity);
    const std::lock_guard lock(m_mutex);
    addMember(m_taps, std::weak_ptr(pipe));
    start();
    return pipe;
}

void Mixer::start() {
    // Both callers hold the mutex, so no second metronome can start.
    if (!m_thread)
        m_thread = std::make_unique<Metronome>(BLOCK, [this](Instant time) { mix(time); });
}

void Mixer::mix(Instant time) {
    std::unique_lock lock(m_mutex);
    for (auto& source : std::exchange(m_newSources, {}))
        m_sources.push_back(std::move(source));
    const auto taps = survivors(m_taps);
    lock.unlock();

    if (!m_sources.empty())
        m_lastSound = time;
    m_block.begin(time);
    // The mutex is free by now, so a source may add another one from here without a deadlock.
    std::erase_if(m_sources, [&](const auto& source) { return !source->mixInto(m_block); });
    const std::span<float> mix = m_block.finish();
    std::ranges::transform(mix, mix.begin(), limited);

    for (const auto& tap : taps)
        tap->write(mix);
    if (m_useSpeaker)
        sendToSpeaker(time, mix);
}

void Mixer::sendToSpeaker(Instant time, SampleSpan mix) {
    // The two times are equal only in a block that began with a source, so silence alone never
    // opens the speaker.
    if (!m_speaker && m_lastSound == time)
        m_speaker = SystemSound::instance().openSpeaker();
    else if (time - m_lastSound > SPEAKER_LINGER)
        m_speaker.reset();
    if (m_speaker)
        m_speaker->write(mix);
}

} // namespace parlobox::media
