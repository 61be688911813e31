#include "platform/media/playback/PlayoutQueue.h"

#include "platform/media/codec/FlvTags.h"
#include "platform/media/picture/FrameQueue.h"

#include <algorithm>

namespace parlobox::media {

namespace {

constexpr size_t MAX_PACKETS = 4096;
constexpr qsizetype MAX_BYTES = 32 << 20;
/// How far sound may be off its time, either way, before it pauses or skips.
constexpr Milliseconds SOUND_SLACK = 70ms;
/// How late sound may start again after a gap: one block of the mixer.
constexpr Milliseconds RESUME_SLACK = 20ms;
/// After this long without sound, as behind a silence gate, the pictures set the clock.
constexpr Milliseconds SOUND_ABSENCE = 1s;
/// Sound that comes this much later than usual behind its pictures was held up on its own way, as when sound and
/// pictures travel apart and a sound packet had to be sent again. The link is no slower for it, so the clock does not
/// wait for such sound, nor do the pictures with it: what the clock does wait for stays within a picture's lead.
constexpr Milliseconds HELD_APART = 40ms;
static_assert(HELD_APART + PlayoutClock::MARGIN <= PlayoutQueue::MAX_PICTURE_LEAD);

bool holdsPicture(const QByteArray& body) {
    if (body.size() < 2 || static_cast<quint8>(body[0]) >> 4 == flv::COMMAND_FRAME)
        return false;
    return (body[0] & 0x0F) != flv::H264 || body[1] == flv::H264_FRAME;
}

} // namespace

void PlayoutQueue::Track::push(const MediaPacket& packet, Instant arrived) {
    entries.push_back({packet, header, arrived});
    bytes += packet.body.size() + header.size();
}

PlayoutQueue::Entry PlayoutQueue::Track::pop() {
    Entry entry = std::move(entries.front());
    entries.pop_front();
    bytes -= entry.packet.body.size() + entry.header.size();
    return entry;
}

bool PlayoutQueue::Track::isFull() const {
    return entries.size() >= MAX_PACKETS || bytes >= MAX_BYTES;
}

void PlayoutQueue::setBufferTime(Milliseconds time) {
    const std::lock_guard lock(m_mutex);
    m_clock.setBufferTime(time);
}

PlayoutQueue::Counts PlayoutQueue::counts() const {
    const std::lock_guard lock(m_mutex);
    return m_counts;
}

void PlayoutQueue::add(const MediaPacket& packet, Instant arrived) {
    const std::lock_guard lock(m_mutex);
    if (packet.isCodecHeader())
        (packet.isVideo() ? m_pictures : m_sound).header = packet.body;
    else if (packet.isVideo() && holdsPicture(packet.body))
        addPicture(packet, arrived);
    else if (!packet.isVideo() && packet.body.size() > 1)
        addSound(packet, arrived);
}

void PlayoutQueue::addSound(const MediaPacket& packet, Instant arrived) {
    ++m_counts.soundPackets;
    m_lastSound = arrived;
    if (!isHeldApart(Milliseconds(packet.timestamp), arrived))
        m_clock.noteArrival(Milliseconds(packet.timestamp), arrived);
    while (m_sound.isFull())
        m_sound.pop();
    m_sound.push(packet, arrived);
}

void PlayoutQueue::addPicture(const MediaPacket& packet, Instant arrived) {
    ++m_counts.frames;
    m_pictureStamp = Milliseconds(packet.timestamp);
    m_pictureZero = arrived - *m_pictureStamp;
    if (!hasSound(arrived))
        m_clock.noteArrival(Milliseconds(packet.timestamp), arrived);
    if (m_pictures.isFull()) {
        dropPictures(m_pictures.entries.size());
        m_needsKeyFrame = true;
    }
    m_needsKeyFrame = m_needsKeyFrame && !packet.isKeyFrame();
    if (m_needsKeyFrame)
        ++m_counts.framesDropped;
    else
        m_pictures.push(packet, arrived);
}

void PlayoutQueue::dropPictures(size_t count) {
    m_counts.framesDropped += static_cast<qint64>(count);
    for (; count > 0; --count)
        m_pictures.pop();
}

bool PlayoutQueue::hasSound(Instant time) const {
    return m_lastSound && time - *m_lastSound < SOUND_ABSENCE;
}

bool PlayoutQueue::isHeldApart(Milliseconds timestamp, Instant arrived) {
    if (!m_pictureStamp)
        return false;
    // The usual lag is what the length of the sound's packets and the sender's order give it, the least of the last
    // review periods.
    const auto lag = std::chrono::duration_cast<Milliseconds>(arrived - timestamp - m_pictureZero);
    if (!m_lag || arrived - m_lag->since >= PlayoutClock::REVIEW_PERIOD)
        m_lag = Lag{.since = arrived, .usual = m_lag ? m_lag->least : lag, .least = lag};
    m_lag->least = std::min(m_lag->least, lag);
    const Milliseconds excess = lag - std::min(m_lag->usual, m_lag->least);
    // When both wait on one connection, the sound that a stall caught first still comes before the later pictures.
    const bool isOvertaken = *m_pictureStamp > timestamp;
    // Beyond the excess, the time stamps have rather jumped, as when a publisher starts again.
    return isOvertaken && excess > HELD_APART && excess < PlayoutClock::MAX_EXCESS;
}

Instant PlayoutQueue::due(const Entry& entry) const {
    // The limit frees what was queued before the time stamps jumped back, as they do when a publisher restarts.
    const Instant limit = entry.arrived + m_clock.bufferTime() + PlayoutClock::MAX_EXCESS;
    return std::min(m_clock.due(Milliseconds(entry.packet.timestamp)), limit);
}

Instant PlayoutQueue::pictureDue(const Entry& entry) const {
    if (m_clock.bufferTime() > 0ms)
        return due(entry);
    if (!hasSound(entry.arrived))
        return entry.arrived;
    // Sound that plays runs on evenly, off the clock by up to the slack either way, and the picture goes by what is
    // heard. Without sound for a while, or with time stamps that jumped, it goes by the clock.
    Instant soundTime = due(entry);
    if (m_heardZero && entry.arrived - m_heardAt < SOUND_ABSENCE) {
        soundTime = std::clamp(*m_heardZero + Milliseconds(entry.packet.timestamp), soundTime - SOUND_SLACK,
                               soundTime + SOUND_SLACK);
    }
    return soundTime - MAX_PICTURE_LEAD;
}

std::optional<PlayoutQueue::Entry> PlayoutQueue::takeSound(Instant time, bool isPlaying) {
    const std::lock_guard lock(m_mutex);
    const auto& entries = m_sound.entries;
    // Sound that starts again after a gap starts on time: what came too late for its turn would keep all that follows
    // behind the pictures.
    const Milliseconds lateness = isPlaying ? SOUND_SLACK : RESUME_SLACK;
    if (!entries.empty() && due(entries.front()) < time - lateness) {
        // Skip all the way, or the sound would stay at the edge of the slack and skip again soon.
        while (entries.size() > 1 && due(entries[1]) <= time)
            m_sound.pop();
    }
    if (entries.empty() || due(entries.front()) > time + (isPlaying ? SOUND_SLACK : 0ms))
        return std::nullopt;
    m_heardZero = time - Milliseconds(entries.front().packet.timestamp);
    m_heardAt = time;
    return m_sound.pop();
}

std::optional<Instant> PlayoutQueue::nextSoundDue() const {
    const std::lock_guard lock(m_mutex);
    return m_sound.entries.empty() ? std::nullopt : std::optional(due(m_sound.entries.front()));
}

std::optional<PlayoutQueue::PictureTurn> PlayoutQueue::takePicture(Instant time) {
    const std::lock_guard lock(m_mutex);
    const auto& entries = m_pictures.entries;
    size_t dueCount = 0;
    size_t lastKeyFrame = 0;
    for (; dueCount < entries.size() && pictureDue(entries[dueCount]) <= time; ++dueCount) {
        if (entries[dueCount].packet.isKeyFrame())
            lastKeyFrame = dueCount;
    }
    if (dueCount == 0)
        return std::nullopt;
    if (dueCount > FrameQueue::CAPACITY) {
        dropPictures(lastKeyFrame);
        dueCount -= lastKeyFrame;
    }
    // Key frames are always shown, so that a machine that never catches up still shows something.
    const bool isOvertaken = dueCount > FrameQueue::CAPACITY && !entries.front().packet.isKeyFrame();
    return PictureTurn{m_pictures.pop(), isOvertaken};
}

std::optional<Instant> PlayoutQueue::nextPictureDue() const {
    const std::lock_guard lock(m_mutex);
    return m_pictures.entries.empty() ? std::nullopt : std::optional(pictureDue(m_pictures.entries.front()));
}

} // namespace parlobox::media
