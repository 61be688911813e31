#pragma once

#include "platform/media/playback/PlayoutClock.h"
#include "platform/rtmp/MediaPacket.h"

#include <deque>
#include <mutex>

namespace parlobox::media {

/// Holds the packets of one stream, still encoded, until their turn. Sound sets the clock, and pictures follow it.
/// Any thread may call it.
class PlayoutQueue {
public:
    /// Without a buffer time a picture may run this far ahead of its sound as it is heard, which is hardly noticed
    /// (up to 125 ms), and saves it from waiting for the sound's longer packets.
    static constexpr Milliseconds MAX_PICTURE_LEAD = 100ms;

    struct Entry {
        MediaPacket packet;
        /// The codec header in force. With each packet carrying it, dropping packets cannot lose it.
        QByteArray header;
        Instant arrived;
    };

    struct PictureTurn {
        Entry entry;
        /// So many more are due that it is decoded only for the sake of the later ones.
        bool isOvertaken = false;
    };

    struct Counts {
        qint64 frames = 0;
        qint64 framesDropped = 0;
        qint64 soundPackets = 0;
    };

    void setBufferTime(Milliseconds time);
    void add(const MediaPacket& packet, Instant arrived);
    Counts counts() const;

    /// The sound to play at `time`. While `isPlaying`, a packet is taken a little early rather than leave a gap.
    std::optional<Entry> takeSound(Instant time, bool isPlaying);
    std::optional<Instant> nextSoundDue() const;
    std::optional<PictureTurn> takePicture(Instant time);
    std::optional<Instant> nextPictureDue() const;

private:
    struct Track {
        std::deque<Entry> entries;
        QByteArray header;
        qsizetype bytes = 0;

        void push(const MediaPacket& packet, Instant arrived);
        Entry pop();
        bool isFull() const;
    };

    void addSound(const MediaPacket& packet, Instant arrived);
    void addPicture(const MediaPacket& packet, Instant arrived);
    void dropPictures(size_t count);
    bool hasSound(Instant time) const;
    bool isHeldApart(Milliseconds timestamp, Instant arrived);
    Instant due(const Entry& entry) const;
    Instant pictureDue(const Entry& entry) const;

    mutable std::mutex m_mutex;
    PlayoutClock m_clock;
    Track m_sound;
    Track m_pictures;
    std::optional<Instant> m_lastSound;
    /// When time stamp 0 is heard, going by the sound last taken, and when that was.
    std::optional<Instant> m_heardZero;
    Instant m_heardAt;
    /// Of the latest picture, and when its time stamp 0 would have arrived.
    std::optional<Milliseconds> m_pictureStamp;
    Instant m_pictureZero;
    /// How much later than the pictures the sound arrives, for its time stamps.
    struct Lag {
        Instant since;
        Milliseconds usual;
        Milliseconds least;
    };
    std::optional<Lag> m_lag;
    bool m_needsKeyFrame = true;
    Counts m_counts;
};

} // namespace parlobox::media
