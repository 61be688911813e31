#include "platform/media/playback/Playback.h"

#include "platform/system/Stats.h"

#include <algorithm>
#include <utility>

namespace parlobox::media {

namespace {
/// Sound goes on from one packet to the next, so it is noted only where it jumps, and now and then.
constexpr Milliseconds HEARD_JUMP = 2ms;
constexpr Milliseconds HEARD_INTERVAL = 1s;
} // namespace

void Playback::setLabel(const QString& label) {
    const std::lock_guard lock(m_labelMutex);
    m_label = label;
}

void Playback::noteHeard(const MediaPacket& packet, Instant heard) {
    const Instant zero = heard - Milliseconds(packet.timestamp);
    const bool isJump = !m_heardZero || zero - *m_heardZero > HEARD_JUMP || *m_heardZero - zero > HEARD_JUMP;
    if (!isJump && heard - m_lastHeardNote < HEARD_INTERVAL)
        return;
    m_heardZero = zero;
    m_lastHeardNote = heard;
    const std::lock_guard lock(m_labelMutex);
    if (!m_label.isEmpty())
        stats::note("heard", QString("%1 %2 %3").arg(m_label).arg(packet.timestamp).arg(stats::nanoseconds(heard)));
}

std::optional<Instant> Playback::run() {
    if (m_isStopped)
        return std::nullopt;
    if (const auto turn = m_queue.takePicture(now())) {
        const MediaPacket& packet = turn->entry.packet;
        m_videoDecoder.setSparesDetail(!m_pictures->wantsFullDetail());
        const RawPicture picture = m_videoDecoder.decode(packet.body, turn->entry.header, packet.timestamp);
        if (picture && !turn->isOvertaken)
            m_pictures->take(picture, turn->entry.arrived);
        else
            ++m_framesDropped;
    }
    // Not earlier than now, so that a stream that is behind takes turns with the others.
    const auto next = m_queue.nextPictureDue();
    return next ? std::optional(std::max(*next, now())) : std::nullopt;
}

size_t Playback::changeRate(size_t count, int rate) {
    const int before = std::exchange(m_rate, rate);
    if (count == 0)
        return 0;
    const Samples earlier = resampled(SampleSpan(m_decoded).first(count), before, rate);
    m_decoded.erase(m_decoded.begin(), m_decoded.begin() + static_cast<ptrdiff_t>(count));
    m_decoded.insert(m_decoded.begin(), earlier.begin(), earlier.end());
    return earlier.size();
}

bool Playback::mixInto(MixBlock& block) {
    if (m_isStopped)
        return false;
    const Instant time = block.time();
    const float volume = m_volume;
    bool startsWithin = false;
    bool passesOver = false;
    while (m_decoded.size() < block.size(m_rate)) {
        Instant heard = time + durationOf(m_decoded.size(), m_rate);
        // Sound that starts again starts at its turn, not at the next block: it would stay behind by as much.
        Milliseconds silence = 0ms;
        const auto due = m_isSounding ? std::nullopt : m_queue.nextSoundDue();
        if (due && *due > heard && *due < time + block.length()) {
            silence = std::chrono::floor<Milliseconds>(*due - heard);
            heard = *due;
            startsWithin = true;
        }
        const auto entry = m_queue.takeSound(heard, m_isSounding);
        if (!entry)
            break;
        // Sound heard sooner for its time stamp than the sound before it was passed over, lost or skipped to catch
        // up: a listener hears that as a gap, though no silence stands for it.
        const Instant zero = heard - Milliseconds(entry->packet.timestamp);
        passesOver = passesOver || (m_isSounding && m_takenZero && *m_takenZero - zero > HEARD_JUMP);
        m_takenZero = zero;
        if (stats::isOn())
            noteHeard(entry->packet, heard);
        size_t before = m_decoded.size();
        if (volume > 0)
            m_soundDecoder.decodeTag(entry->packet.body, entry->header, m_decoded);
        if (m_decoded.size() > before && m_soundDecoder.rate() != m_rate)
            before = changeRate(before, m_soundDecoder.rate());
        // Only now is the rate of the silence known.
        m_decoded.insert(m_decoded.begin() + static_cast<ptrdiff_t>(before), samplesIn(silence, m_rate), 0.0F);
        m_isSounding = !m_decoded.empty();
    }

    const size_t size = block.size(m_rate);
    const size_t count = std::min(size, m_decoded.size());
    if (count > 0 && volume > 0)
        addScaled(block.at(m_rate), SampleSpan(m_decoded).first(count), volume);
    dropFront(m_decoded, count);
    const bool wasSounding = m_soundBlocks > 0;
    m_isSounding = count == size;
    if (wasSounding || m_isSounding) {
        ++m_soundBlocks;
        // The silence before sound that starts within the block is a gap as well.
        m_soundGaps += m_isSounding && !passesOver && (!startsWithin || !wasSounding) ? 0 : 1;
    }
    return true;
}

} // namespace parlobox::media
