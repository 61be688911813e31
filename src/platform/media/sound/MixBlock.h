#pragma once

#include "platform/media/codec/Resampler.h"
#include "platform/media/threads/Instant.h"

#include <memory>
#include <span>
#include <vector>

namespace parlobox::media {

/// One block of the mix, to which each source adds its sound at its own rate. The sum of each rate is brought to the
/// mixer's rate once, which on a wall of streams that share a rate costs a small part of bringing each stream there.
class MixBlock {
public:
    explicit MixBlock(Milliseconds length) : m_length(length) {}

    Instant time() const { return m_time; }
    Milliseconds length() const { return m_length; }
    /// Samples in this block at `rate`. Where the block's length is no whole number of them, this varies from block
    /// to block so that the blocks of one rate add up to their time.
    size_t size(int rate) const;
    /// The block at `rate`, silent until sources add to it. One that is not the mixer's rate is resampled in
    /// `finish()`.
    std::span<float> at(int rate);

    /// Starts the next block, silent at every rate.
    void begin(Instant time);
    /// The block at the mixer's rate, with the sum of each other rate resampled and added.
    std::span<float> finish();

private:
    struct Bus {
        explicit Bus(int rate) : rate(rate) {}

        const int rate;
        Samples sum;
        Resampler resampler;
        /// Resampled and not yet mixed, as the filter gives out a little more or less than a block at a time.
        Samples resampled;
        qint64 idleBlocks = 0;
    };

    /// Where block `index` starts at `rate`, in samples.
    qint64 startOf(qint64 index, int rate) const;

    const Milliseconds m_length;
    Instant m_time;
    /// Of the block begun last.
    qint64 m_index = -1;
    Samples m_mix;
    std::vector<std::unique_ptr<Bus>> m_buses;
};

} // namespace parlobox::media
