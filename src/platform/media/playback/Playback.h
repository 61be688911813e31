#pragma once

#include "platform/media/codec/SoundDecoder.h"
#include "platform/media/codec/VideoDecoder.h"
#include "platform/media/playback/PlayoutQueue.h"
#include "platform/media/sound/Mixer.h"
#include "platform/media/threads/WorkerPool.h"

#include <atomic>

namespace parlobox::media {

/// The threads' side of a StreamPlayer: the pool decodes its pictures, and the mixer its sound.
class Playback final : public Task, public SoundSource {
public:
    explicit Playback(std::shared_ptr<PictureSink> pictures) : m_pictures(std::move(pictures)) {}

    PlayoutQueue& queue() { return m_queue; }
    void setVolume(float volume) { m_volume = volume; }
    void stop() { m_isStopped = true; }
    /// Frames that were decoded in vain.
    qint64 framesDropped() const { return m_framesDropped; }

private:
    std::optional<Instant> run() override;
    bool mixInto(std::span<float> block, Instant time) override;

    PlayoutQueue m_queue;
    std::atomic<float> m_volume = 1;
    std::atomic<bool> m_isStopped = false;
    std::atomic<qint64> m_framesDropped = 0;

    std::shared_ptr<PictureSink> m_pictures;
    VideoDecoder m_videoDecoder;

    SoundDecoder m_soundDecoder;
    Samples m_decoded;
    bool m_isSounding = false;
};

} // namespace parlobox::media
