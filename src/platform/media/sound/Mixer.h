#pragma once

#include "platform/media/sound/MixBlock.h"

#include <memory>
#include <mutex>
#include <vector>

namespace parlobox::media {

class Metronome;
class SoundPipe;

class SoundSource {
public:
    virtual ~SoundSource() = default;

    /// Adds its sound to `block`, at the rate of its choice, on the mixer's thread. False when it has ended.
    virtual bool mixInto(MixBlock& block) = 0;
};

/// Mixes everything that one client hears. It keeps its own time, so all goes on as usual without a speaker.
class Mixer {
public:
    static constexpr Milliseconds BLOCK = 20ms;

    explicit Mixer(bool useSpeaker);
    ~Mixer();

    void add(std::shared_ptr<SoundSource> source);
    /// A copy of the mix, silence included, for as long as the result is held.
    std::shared_ptr<SoundPipe> tap(Milliseconds capacity);

private:
    void start();
    void mix(Instant time);
    void sendToSpeaker(Instant time, SampleSpan mix);

    std::mutex m_mutex;
    std::vector<std::shared_ptr<SoundSource>> m_newSources;
    std::vector<std::weak_ptr<SoundPipe>> m_taps;

    const bool m_useSpeaker;
    std::vector<std::shared_ptr<SoundSource>> m_sources;
    MixBlock m_block{BLOCK};
    std::shared_ptr<SoundPipe> m_speaker;
    Instant m_lastSound;

    std::unique_ptr<Metronome> m_thread;
};

} // namespace parlobox::media
