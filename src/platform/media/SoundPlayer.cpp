/*
 * Fetches or takes a sound file, has a worker decode it and lets the mixer play it. play() gives
 * the same Clip to the worker pool as a task and to the mixer as a source, so the mixer may ask
 * for sound before decoding is over. An atomic flag in the Clip settles this handover between the
 * two.
 */
#include "platform/media/SoundPlayer.h"

#include "platform/http/Http.h"
#include "platform/media/MediaEngine.h"
#include "platform/media/codec/SoundFile.h"
#include "platform/media/sound/Mixer.h"
#include "platform/media/threads/WorkerPool.h"

#include <algorithm>
#include <atomic>

namespace parlobox {

using namespace media;

namespace {

constexpr Milliseconds LONGEST_SOUND = 60s;

/// A sound file that a worker decodes and the mixer then plays.
class Clip final : public Task, public SoundSource {
public:
    Clip(QByteArray file, int times) : m_file(std::move(file)), m_times(times) {}

    std::optional<Instant> run() override {
        m_samples = decodeSoundFile(m_file, LONGEST_SOUND);
        // Set after the samples are stored, so whoever sees it true also sees them complete.
        m_isDecoded = true;
        return std::nullopt;
    }

    bool mixInto(MixBlock& mix) override {
        if (!m_isDecoded)
            return true;
        const std::span<float> block = mix.at(MIX_RATE);
        // 1000 samples played 3 times end at 3000, the position wrapping by remainder; with no
        // samples the loop body is not entered, so nothing divides by zero.
        const size_t end = m_samples.size() * m_times;
        for (size_t i = 0; i < block.size() && m_position < end; ++i)
            block[i] += m_samples[m_position++ % m_samples.size()];
        return m_position < end;
    }

private:
    const QByteArray m_file;
    const size_t m_times;
    Samples m_samples;
    std::atomic<bool> m_isDecoded = false;
    size_t m_position = 0;
};

} // namespace

SoundPlayer::SoundPlayer(MediaEngine& engine, Http& http, QObject* parent)
    : QObject(parent), m_engine(engine), m_http(http) {}

void SoundPlayer::playUrl(const QString& url, int times) {
    m_http.get(url, {}, this, [this, times](const HttpReply& reply) {
        if (reply.ok)
            play(reply.body, times);
    });
}

void SoundPlayer::play(const QByteArray& file, int times) {
    // A negative count would turn into a huge one in the unsigned m_times.
    const auto clip = std::make_shared<Clip>(file, std::max(times, 1));
    m_engine.pool().schedule(*clip);
    m_engine.mixer().add(clip);
}

} // namespace parlobox
