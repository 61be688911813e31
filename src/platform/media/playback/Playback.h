#pragma once

#include "platform/media/codec/SoundDecoder.h"
#include "platform/media/codec/VideoDecoder.h"
#include "platform/media/playback/PlayoutQueue.h"
#include "platform/media/sound/Mixer.h"
#include "platform/media/threads/WorkerPool.h"

#include <QString>

#include <atomic>
#include <mutex>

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

    /// Mixer blocks since the first sound, and those of them that the sound did not fill or in which it passed over
    /// some of its packets: what a listener hears as gaps.
    struct SoundCounts {
        qint64 blocks = 0;
        qint64 gaps = 0;
    };
    SoundCounts soundCounts() const { return {m_soundBlocks, m_soundGaps}; }
    /// Names the stream in the notes for whoever measures the program, which say when each stretch of sound is heard.
    void setLabel(const QString& label);

private:
    std::optional<Instant> run() override;
    bool mixInto(MixBlock& block) override;
    void noteHeard(const MediaPacket& packet, Instant heard);
    /// Brings the first `count` samples still to play to `rate`, which the sound after them has; their new count.
    size_t changeRate(size_t count, int rate);

    PlayoutQueue m_queue;
    std::atomic<float> m_volume = 1;
    std::atomic<bool> m_isStopped = false;
    std::atomic<qint64> m_framesDropped = 0;

    std::shared_ptr<PictureSink> m_pictures;
    VideoDecoder m_videoDecoder;

    SoundDecoder m_soundDecoder;
    /// At the rate that the sound came in, which the mixer resamples with the other streams at that rate.
    Samples m_decoded;
    int m_rate = MIX_RATE;
    bool m_isSounding = false;
    /// Of the packet last taken: when it was heard, less its time stamp.
    std::optional<Instant> m_takenZero;
    std::atomic<qint64> m_soundBlocks = 0;
    std::atomic<qint64> m_soundGaps = 0;

    std::mutex m_labelMutex;
    QString m_label;
    /// Of the last note: when it was heard, less its time stamp.
    std::optional<Instant> m_heardZero;
    Instant m_lastHeardNote;
};

} // namespace parlobox::media
