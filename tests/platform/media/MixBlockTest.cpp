/*
 * Checks that sources of one rate can be added up first and resampled once, with the same result
 * as resampling each alone and adding afterwards. Two Recordings add their sound to a shared
 * MixBlock, block after block, and the finished blocks are joined and compared with the separately
 * resampled tones. The block must be begun before the sources mix into it, and finished after both
 * have.
 */
#include "platform/media/codec/Resampler.h"
#include "platform/media/sound/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace parlobox::media {
namespace {

/// Plays `sound` at `rate`, block by block.
class Recording final : public SoundSource {
public:
    Recording(Samples sound, int rate, float volume) : m_sound(std::move(sound)), m_rate(rate), m_volume(volume) {}

    bool mixInto(MixBlock& block) override {
        const std::span<float> out = block.at(m_rate);
        EXPECT_EQ(out.size(), block.size(m_rate));
        // Adds rather than assigns, since the other source of this rate writes to the same
        // samples. Past the sound's end the block stays as it is.
        for (size_t i = 0; i < out.size() && m_position < m_sound.size(); ++i)
            out[i] += m_sound[m_position++] * m_volume;
        return true;
    }

private:
    const Samples m_sound;
    const int m_rate;
    const float m_volume;
    size_t m_position = 0;
};

/// Silence for `lead` samples, then a tone for `length`, then silence.
Samples tone(int rate, double hertz, size_t lead, size_t length, size_t total) {
    Samples sound(total);
    for (size_t i = lead; i < lead + length; ++i)
        sound[i] = static_cast<float>(std::sin(2 * std::numbers::pi * hertz * double(i - lead) / rate));
    return sound;
}

TEST(MixBlock, StreamsOfOneRateMixedThenResampledSoundAsIfEachWasResampledAndThenMixed) {
    constexpr size_t BLOCKS = 60;
    for (const int rate : {22050, 11025, 8000, MIX_RATE}) {
        SCOPED_TRACE(rate);
        // One plays throughout, the other starts and stops within blocks; each at a volume of its own.
        const size_t total = samplesIn(BLOCKS * Mixer::BLOCK, rate);
        const Samples first = tone(rate, 440, 0, total, total);
        // At 8000 Hz the lead is 856 + 3 = 859 samples and the length 4024.
        const Samples second = tone(rate, 1000, samplesIn(107ms, rate) + 3, samplesIn(503ms, rate), total);
        Recording one(first, rate, 0.5F);
        Recording other(second, rate, 0.25F);

        MixBlock block(Mixer::BLOCK);
        Samples mixed;
        for (size_t index = 0; index < BLOCKS; ++index) {
            block.begin(now());
            one.mixInto(block);
            other.mixInto(block);
            append(mixed, block.finish());
        }
        ASSERT_EQ(mixed.size(), samplesIn(BLOCKS * Mixer::BLOCK));

        const Samples firstAlone = resampled(first, rate, MIX_RATE);
        const Samples secondAlone = resampled(second, rate, MIX_RATE);
        // The mix runs behind by what the filter holds back, a millisecond or two.
        std::optional<double> leastError;
        size_t lag = 0;
        // Tries each delay below 3 ms and keeps the one whose largest deviation in a single sample
        // is smallest; of equal ones, the shortest.
        for (size_t shift = 0; shift < samplesIn(3ms); ++shift) {
            double error = 0;
            for (size_t i = shift; i < mixed.size(); ++i) {
                // Starting at i = shift keeps the unsigned index from wrapping. at() throws if the
                // sound resampled alone is too short.
                const double expected = 0.5 * firstAlone.at(i - shift) + 0.25 * secondAlone.at(i - shift);
                error = std::max(error, std::abs(mixed[i] - expected));
            }
            if (!leastError || error < *leastError) {
                leastError = error;
                lag = shift;
            }
        }
        EXPECT_LT(*leastError, 1e-4) << "behind by " << lag;
        // The comparison skips the first `lag` samples, so they are checked here: they must be
        // silent.
        EXPECT_TRUE(std::all_of(mixed.begin(), mixed.begin() + static_cast<ptrdiff_t>(lag),
                                [](float sample) { return sample == 0; }));
        EXPECT_TRUE(rate != MIX_RATE || lag == 0) << "sound at the mixer's rate is not resampled";
    }
}

} // namespace
} // namespace parlobox::media
