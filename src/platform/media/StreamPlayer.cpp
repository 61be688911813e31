/*
 * Feeds the packets of a stream into a playback queue, for pictures that the worker pool handles
 * and sound that goes to the mixer. receive() queues a packet, then either schedules the playback
 * for the next picture due or, at the first sound packet, adds it to the mixer. Buffer time and
 * volume are brought into range before they are passed on. The stream is held by a QPointer and
 * tested before use, as it may go first.
 */
#include "platform/media/StreamPlayer.h"

#include "platform/media/MediaEngine.h"
#include "platform/media/picture/PictureFeed.h"
#include "platform/media/playback/Playback.h"
#include "platform/net/NetStream.h"
#include "platform/system/Stats.h"

#include <QTimer>

#include <algorithm>
#include <utility>

namespace parlobox {

namespace {

constexpr double MAX_BUFFER_SECONDS = 60;
/// How often the counters are reported, when they are.
constexpr Milliseconds STATS_INTERVAL = 500ms;

/// These numbers come from other participants, and may be NaN.
double upTo(double value, double limit) {
    // A comparison with NaN is false, so NaN becomes 0 just as negative values do.
    return value > 0 ? std::min(value, limit) : 0;
}

} // namespace

StreamPlayer::StreamPlayer(MediaEngine& engine, NetStream& stream)
    : VideoSource(engine), m_engine(engine), m_stream(&stream), m_playback(std::make_shared<media::Playback>(feed())) {
    connect(&stream, &NetStream::mediaReceived, this, &StreamPlayer::receive);
    if (stats::isOn())
        startReporting();
}

StreamPlayer::~StreamPlayer() {
    // The playback has been handed to the mixer and the pool, so giving up this pointer need not
    // end it.
    m_playback->stop();
}

void StreamPlayer::setBufferTime(double seconds) {
    m_bufferTime = upTo(seconds, MAX_BUFFER_SECONDS);
    m_playback->queue().setBufferTime(Milliseconds(qRound(m_bufferTime * 1000)));
    // The new buffer time may move the moment at which a waiting picture is due.
    schedulePictures();
    if (m_stream)
        m_stream->setBufferTime(m_bufferTime);
}

void StreamPlayer::setVolume(double volume) {
    m_volume = upTo(volume, 1);
    m_playback->setVolume(static_cast<float>(m_volume));
}

// Frames can be lost in the queue, in the playback or in the feed, so the three counts are added
// up.
PlaybackCounters StreamPlayer::counters() const {
    const auto queued = m_playback->queue().counts();
    return {.framesReceived = queued.frames,
            .framesShown = feed()->framesShown(),
            .framesDropped = queued.framesDropped + m_playback->framesDropped() + feed()->framesDropped(),
            .soundPacketsReceived = queued.soundPackets};
}

void StreamPlayer::startReporting() {
    auto* timer = new QTimer(this);
    timer->callOnTimeout(this, [this] {
        if (!m_stream)
            return;
        feed()->setLabel(m_stream->name());
        const PlaybackCounters counted = counters();
        stats::note("frames", QString("%1 %2 %3 %4")
                                  .arg(m_stream->name())
                                  .arg(counted.framesReceived)
                                  .arg(counted.framesShown)
                                  .arg(counted.framesDropped));
        const auto sound = m_playback->soundCounts();
        stats::note("sound", QString("%1 %2 %3").arg(m_stream->name()).arg(sound.blocks).arg(sound.gaps));
    });
    timer->start(STATS_INTERVAL);
}

void StreamPlayer::receive(const MediaPacket& packet) {
    if (stats::isOn() && m_stream) {
        feed()->setLabel(m_stream->name());
        if (!packet.isVideo())
            m_playback->setLabel(m_stream->name());
    }
    m_playback->queue().add(packet, media::now());
    // The exchange yields the old flag, so the mixer is given the playback once, and not at all
    // for a stream without sound.
    if (packet.isVideo())
        schedulePictures();
    else if (!std::exchange(m_isInMixer, true))
        m_engine.mixer().add(m_playback);
}

void StreamPlayer::schedulePictures() {
    // An overdue picture is scheduled for now; if none is due, nothing is scheduled.
    if (const auto due = m_playback->queue().nextPictureDue())
        m_engine.pool().schedule(*m_playback, std::max(*due, media::now()));
}

} // namespace parlobox
