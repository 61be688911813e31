#include "platform/media/sound/MixBlock.h"

#include <algorithm>

namespace parlobox::media {

namespace {
/// A rate that nothing has played for this long is let go; until then its filter's tail plays out.
constexpr qint64 IDLE_BLOCKS = 50;
} // namespace

qint64 MixBlock::startOf(qint64 index, int rate) const {
    return index * rate * m_length.count() / 1000;
}

size_t MixBlock::size(int rate) const {
    return static_cast<size_t>(startOf(m_index + 1, rate) - startOf(m_index, rate));
}

std::span<float> MixBlock::at(int rate) {
    if (rate == MIX_RATE)
        return m_mix;
    auto bus = std::ranges::find(m_buses, rate, [](const auto& bus) { return bus->rate; });
    if (bus == m_buses.end()) {
        m_buses.push_back(std::make_unique<Bus>(rate));
        bus = m_buses.end() - 1;
        (*bus)->sum.assign(size(rate), 0);
    }
    (*bus)->idleBlocks = 0;
    return (*bus)->sum;
}

void MixBlock::begin(Instant time) {
    m_time = time;
    ++m_index;
    m_mix.assign(size(MIX_RATE), 0);
    for (const auto& bus : m_buses) {
        bus->sum.assign(size(bus->rate), 0);
        ++bus->idleBlocks;
    }
}

std::span<float> MixBlock::finish() {
    std::erase_if(m_buses, [](const auto& bus) { return bus->idleBlocks > IDLE_BLOCKS; });
    for (const auto& bus : m_buses) {
        Samples& resampled = bus->resampled;
        bus->resampler.convert(bus->sum, resampled, bus->rate);
        // The filter holds back a few samples at the start, and a block's length at this rate varies by a sample:
        // the rate stays behind by as much, so that later blocks always find enough.
        if (resampled.size() < m_mix.size()) {
            const size_t margin = MIX_RATE / bus->rate + 2;
            resampled.insert(resampled.begin(), m_mix.size() + margin - resampled.size(), 0);
        }
        std::transform(m_mix.begin(), m_mix.end(), resampled.begin(), m_mix.begin(), std::plus());
        dropFront(resampled, m_mix.size());
    }
    return m_mix;
}

} // namespace parlobox::media
