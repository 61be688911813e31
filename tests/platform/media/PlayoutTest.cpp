#include "platform/media/codec/SoundEncoder.h"
#include "platform/media/playback/Playback.h"
#include "platform/media/playback/PlayoutClock.h"
#include "platform/media/playback/PlayoutQueue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace parlobox::media {
namespace {

constexpr Milliseconds PACKET = 20ms;
const Instant START = now();

/// The delay from its arrival to its turn of a packet that arrives on time at `timestamp`.
Milliseconds delayAt(const PlayoutClock& clock, Milliseconds timestamp) {
    return std::chrono::duration_cast<Milliseconds>(clock.due(timestamp) - (START + timestamp));
}

/// Sound packets every 20 ms, on time except those of `stall`, which all come at its end.
void arrive(PlayoutClock& clock, Milliseconds from, Milliseconds to, Milliseconds stallFrom = 0ms,
            Milliseconds stallTo = 0ms) {
    for (Milliseconds timestamp = from; timestamp < to; timestamp += PACKET) {
        const bool stalled = timestamp >= stallFrom && timestamp < stallTo;
        clock.noteArrival(timestamp, START + (stalled ? stallTo : timestamp));
    }
}

TEST(PlayoutClock, HoldsTheBufferTimeAndShedsTheDelayOfAStall) {
    for (const Milliseconds buffer : {0ms, 2000ms}) {
        SCOPED_TRACE(buffer.count());
        PlayoutClock clock;
        clock.setBufferTime(buffer);
        arrive(clock, 0ms, 1000ms);
        const Milliseconds steady = delayAt(clock, 1000ms);
        EXPECT_GE(steady, std::max(buffer, PlayoutClock::MARGIN));
        EXPECT_LE(steady, std::max(buffer, PlayoutClock::MARGIN) + 50ms);

        // Two seconds come at once, and then the stream runs on time again: the delay goes at once.
        arrive(clock, 1000ms, 3100ms, 1000ms, 3000ms);

        EXPECT_LE(delayAt(clock, 3100ms), steady + 100ms);
        EXPECT_GE(delayAt(clock, 3100ms), buffer);
    }
}

TEST(PlayoutClock, WaitsLongEnoughForJitterThatLasts) {
    PlayoutClock clock;
    // Every other packet is 150 ms late.
    for (Milliseconds timestamp = 0ms; timestamp < 5000ms; timestamp += PACKET) {
        const Instant arrived = START + timestamp + (timestamp / PACKET % 2 ? 150ms : 0ms);
        clock.noteArrival(timestamp, arrived);
        if (timestamp >= 3000ms) {
            EXPECT_GE(clock.due(timestamp), arrived) << timestamp.count();
        }
    }
}

MediaPacket sound(Milliseconds timestamp) {
    return {MediaPacket::Type::Audio, static_cast<quint32>(timestamp.count()), QByteArray("\x62 sound", 7)};
}

MediaPacket picture(Milliseconds timestamp, bool key) {
    return {MediaPacket::Type::Video, static_cast<quint32>(timestamp.count()),
            QByteArray(key ? "\x12 key" : "\x22 pic", 5)};
}

TEST(PlayoutQueue, APictureWaitsForItsSoundAndLeadsItByLittleWithoutABuffer) {
    for (const Milliseconds buffer : {0ms, 1000ms}) {
        SCOPED_TRACE(buffer.count());
        PlayoutQueue queue;
        queue.setBufferTime(buffer);
        // Late sound packets make the sound wait, and the pictures with it.
        for (Milliseconds timestamp = 0ms; timestamp <= 1000ms; timestamp += PACKET)
            queue.add(sound(timestamp), START + timestamp + (timestamp / PACKET % 2 ? 300ms : 0ms));
        queue.add(picture(1000ms, true), START + 1000ms);

        const Instant soundDue = [&] {
            for (Instant time = START;; time += 1ms)
                if (const auto entry = queue.takeSound(time, false); entry && entry->packet.timestamp == 1000)
                    return time;
        }();
        const Instant pictureDue = *queue.nextPictureDue();
        EXPECT_LE(pictureDue, soundDue);
        EXPECT_GE(pictureDue, soundDue - (buffer > 0ms ? 0ms : PlayoutQueue::MAX_PICTURE_LEAD));
        EXPECT_FALSE(queue.takePicture(pictureDue - 1ms));
        EXPECT_TRUE(queue.takePicture(pictureDue));
    }
}

TEST(PlayoutQueue, APictureLeadsTheSoundAsItIsHeardNotAsTheClockHasIt) {
    // Sound that plays on evenly while the clock moves stays off it, behind or ahead, until it is off by the slack.
    for (const Milliseconds offClock : {-60ms, 0ms, 60ms}) {
        SCOPED_TRACE(offClock.count());
        PlayoutQueue queue;
        Instant heard;
        for (Milliseconds timestamp = 0ms; timestamp <= 1000ms; timestamp += PACKET) {
            queue.add(sound(timestamp), START + timestamp);
            heard = START + timestamp + PlayoutClock::MARGIN + offClock;
            const auto entry = queue.takeSound(heard, true);
            ASSERT_TRUE(entry);
            ASSERT_EQ(Milliseconds(entry->packet.timestamp), timestamp);
        }
        queue.add(picture(1000ms, true), START + 1000ms);

        EXPECT_EQ(*queue.nextPictureDue(), heard - PlayoutQueue::MAX_PICTURE_LEAD);
    }
}

TEST(PlayoutQueue, AMachineThatFallsBehindSkipsToTheLastKeyFrameAndKeepsItsSound) {
    PlayoutQueue queue;
    for (int frame = 0; frame < 60; ++frame) {
        const Milliseconds timestamp = frame * 50ms;
        queue.add(sound(timestamp), START + timestamp);
        queue.add(picture(timestamp, frame % 20 == 0), START + timestamp);
    }

    // Nothing was taken for three seconds.
    const auto turn = queue.takePicture(START + 3000ms);
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->entry.packet.timestamp, 2000u);
    EXPECT_EQ(queue.counts().framesDropped, 40);
    const auto heard = queue.takeSound(START + 3000ms, true);
    ASSERT_TRUE(heard);
    EXPECT_GE(heard->packet.timestamp, 2900u) << "late sound is skipped, not played behind";
}

/// Sound every 20 ms and a picture every 50 ms for two seconds, sent in the order of their time stamps. The sound of
/// 1000 to 1240 ms is held up until 1250 ms: on its own way, as when a sound packet is sent again apart from the
/// pictures and those behind it wait for it, or on the one connection that carries both, which holds up the pictures
/// too. Returns how long after its arrival each picture from `watched` on was due.
std::vector<Milliseconds> pictureWaits(bool isSoundApart, Milliseconds watched) {
    const auto held = [](Milliseconds timestamp) {
        return START + (timestamp >= 1000ms && timestamp < 1250ms ? 1250ms : timestamp);
    };
    std::vector<std::pair<Instant, MediaPacket>> arrivals;
    for (Milliseconds timestamp = 0ms; timestamp < 2000ms; timestamp += 10ms) {
        if (timestamp % PACKET == 0ms)
            arrivals.emplace_back(held(timestamp), sound(timestamp));
        if (timestamp % 50ms == 0ms)
            arrivals.emplace_back(isSoundApart ? START + timestamp : held(timestamp),
                                  picture(timestamp, timestamp == 0ms));
    }
    std::ranges::stable_sort(arrivals, {}, &std::pair<Instant, MediaPacket>::first);

    PlayoutQueue queue;
    std::vector<Milliseconds> waits;
    for (const auto& [arrived, packet] : arrivals) {
        queue.add(packet, arrived);
        if (!packet.isVideo())
            continue;
        if (Milliseconds(packet.timestamp) >= watched)
            waits.push_back(std::chrono::duration_cast<Milliseconds>(*queue.nextPictureDue() - arrived));
        queue.takePicture(START + 10s);
    }
    return waits;
}

TEST(PlayoutQueue, SoundHeldUpApartDoesNotHoldBackThePicturesButAStalledConnectionStillDoes) {
    // Apart, the pictures after the late sound, in that second and the next, are shown as they come.
    const std::vector<Milliseconds> apart = pictureWaits(true, 1250ms);
    ASSERT_EQ(apart.size(), 15u);
    for (const Milliseconds wait : apart)
        EXPECT_LE(wait, 0ms);

    // On one connection the clock waits as long as the stall lasted, and the pictures wait with their sound.
    const std::vector<Milliseconds> together = pictureWaits(false, 1250ms);
    ASSERT_FALSE(together.empty());
    EXPECT_EQ(together.front(), 250ms + PlayoutClock::MARGIN - PlayoutQueue::MAX_PICTURE_LEAD);
}

TEST(PlayoutQueue, SoundThatStartsAgainAfterAGapStartsOnTime) {
    // Played on time for a second, the sound then stops for want of packets. Those of the next 160 ms come at once,
    // held up apart from the pictures, and the first of them 65 ms after its turn.
    const Milliseconds buffer = 100ms;
    for (const auto& [isPlaying, expected] : {std::pair{false, 1060ms}, {true, 1000ms}}) {
        SCOPED_TRACE(isPlaying);
        PlayoutQueue queue;
        queue.setBufferTime(buffer);
        for (Milliseconds timestamp = 0ms; timestamp < 1000ms; timestamp += PACKET) {
            queue.add(sound(timestamp), START + timestamp);
            queue.add(picture(timestamp, timestamp == 0ms), START + timestamp);
            ASSERT_TRUE(queue.takeSound(START + timestamp + buffer, true));
        }
        const Instant now = START + 1165ms;
        for (Milliseconds timestamp = 1000ms; START + timestamp <= now; timestamp += PACKET)
            queue.add(picture(timestamp, false), START + timestamp);
        for (Milliseconds timestamp = 1000ms; START + timestamp <= now; timestamp += PACKET)
            queue.add(sound(timestamp), now);

        // Unless it goes on without a gap, what came too late is passed over rather than played behind the pictures.
        const auto heard = queue.takeSound(now, isPlaying);
        ASSERT_TRUE(heard);
        EXPECT_EQ(Milliseconds(heard->packet.timestamp), expected);
    }
}

struct NoPictures : PictureSink {
    void take(const RawPicture&, Instant) override {}
};

constexpr int TONE_RATE = 11025;

/// A tone in packets as a microphone sends them, of 46.4 ms each.
std::vector<MediaPacket> tonePackets(size_t count, const SoundFormat& format = {}) {
    SoundEncoder encoder(format);
    EXPECT_TRUE(format != SoundFormat() || encoder.rate() == TONE_RATE);
    std::vector<qint16> frame(encoder.frameSize());
    std::vector<MediaPacket> packets;
    for (size_t sample = 0; packets.size() < count;) {
        for (qint16& value : frame)
            value =
                static_cast<qint16>(8000 * std::sin(2 * std::numbers::pi * 440 * double(sample++) / encoder.rate()));
        const Milliseconds timestamp = std::chrono::round<Milliseconds>(durationOf(sample, encoder.rate()));
        if (QByteArray body = encoder.encode(frame); !body.isEmpty())
            packets.push_back({MediaPacket::Type::Audio, quint32((timestamp - 464ms / 10).count()), body});
    }
    return packets;
}

TEST(Playback, SoundThatStartsAgainAfterAGapStartsAtItsTurnWithinTheBlock) {
    // A tone, on time but for a gap in the middle. The mixer's blocks begin 7 ms after the packets' turns would.
    const std::vector<MediaPacket> packets = tonePackets(40);
    const auto isLost = [](size_t index) { return index >= 20 && index < 25; };
    const MediaPacket& resumed = packets[25];
    const Instant resumedDue = START + Milliseconds(resumed.timestamp) + PlayoutClock::MARGIN;

    Playback playback(std::make_shared<NoPictures>());
    SoundSource& source = playback;
    size_t next = 0;
    bool isResumeHeard = false;
    MixBlock mix(Mixer::BLOCK);
    for (Instant time = START + 7ms; time < START + 1800ms; time += Mixer::BLOCK) {
        for (; next < packets.size() && START + Milliseconds(packets[next].timestamp) <= time; ++next) {
            if (!isLost(next))
                playback.queue().add(packets[next], START + Milliseconds(packets[next].timestamp));
        }
        mix.begin(time);
        const qint64 gapsBefore = playback.soundCounts().gaps;
        source.mixInto(mix);
        // The stream's sound, at its own rate, before it is resampled.
        const std::span<float> block = mix.at(TONE_RATE);
        if (time <= resumedDue && resumedDue < time + Mixer::BLOCK) {
            isResumeHeard = true;
            const auto silent =
                static_cast<ptrdiff_t>(samplesIn(std::chrono::floor<Milliseconds>(resumedDue - time), TONE_RATE));
            EXPECT_TRUE(std::all_of(block.begin(), block.begin() + silent, [](float sample) { return sample == 0; }));
            EXPECT_TRUE(std::any_of(block.begin() + silent, block.end(), [](float sample) { return sample != 0; }));
            EXPECT_EQ(playback.soundCounts().gaps, gapsBefore + 1) << "the silence before it is a gap";
        }
    }

    ASSERT_TRUE(isResumeHeard);

    // The pictures lead the sound as it is heard, which is on time, but for the rounding of the time stamps.
    playback.queue().add(picture(1700ms, true), START + 1700ms);
    const Instant heard = resumedDue + (1700ms - Milliseconds(resumed.timestamp));
    EXPECT_LT(std::chrono::abs(*playback.queue().nextPictureDue() + PlayoutQueue::MAX_PICTURE_LEAD - heard), 1ms);
}

TEST(Playback, SoundPassedOverIsAGapThoughNoSilenceStandsForIt) {
    // The tone comes on time but for a lost packet. The next one is there by then, with a buffer time, and the sound
    // plays on with it, a little early.
    const std::vector<MediaPacket> packets = tonePackets(40);
    const Instant settled = START + 300ms;
    for (const auto& [lost, gaps] : {std::pair{std::optional<size_t>{}, 0}, {20, 1}}) {
        SCOPED_TRACE(lost.has_value());
        Playback playback(std::make_shared<NoPictures>());
        playback.queue().setBufferTime(100ms);
        SoundSource& source = playback;
        MixBlock mix(Mixer::BLOCK);
        size_t next = 0;
        std::optional<qint64> gapsSettled;
        for (Instant time = START + 7ms; time + Mixer::BLOCK < START + Milliseconds(packets.back().timestamp);
             time += Mixer::BLOCK) {
            for (; next < packets.size() && START + Milliseconds(packets[next].timestamp) <= time; ++next) {
                if (next != lost)
                    playback.queue().add(packets[next], START + Milliseconds(packets[next].timestamp));
            }
            if (time >= settled && !gapsSettled)
                gapsSettled = playback.soundCounts().gaps;
            mix.begin(time);
            source.mixInto(mix);
            EXPECT_TRUE(time < settled ||
                        std::ranges::any_of(mix.at(TONE_RATE), [](float sample) { return sample != 0; }));
        }
        ASSERT_TRUE(gapsSettled);
        EXPECT_EQ(playback.soundCounts().gaps - *gapsSettled, gaps);
    }
}

TEST(Playback, SoundGoesOnWithoutAGapWhereItsRateChanges) {
    // The speaker's microphone changes from 11 to 22 kHz, as a publisher's settings may, between one packet and the
    // next. What was decoded at the old rate and not yet heard goes on at the new one.
    std::vector<MediaPacket> packets = tonePackets(20);
    SoundFormat faster;
    faster.rate = 22;
    const auto switchedAt = static_cast<quint32>(std::chrono::round<Milliseconds>(20 * 464ms / 10).count());
    for (MediaPacket packet : tonePackets(20, faster)) {
        packet.timestamp += switchedAt;
        packets.push_back(packet);
    }
    Playback playback(std::make_shared<NoPictures>());
    playback.queue().setBufferTime(100ms);
    SoundSource& source = playback;
    MixBlock mix(Mixer::BLOCK);
    const Instant settled = START + 300ms;
    std::optional<qint64> gapsSettled;
    size_t next = 0;
    for (Instant time = START + 7ms; time + Mixer::BLOCK < START + Milliseconds(packets.back().timestamp);
         time += Mixer::BLOCK) {
        for (; next < packets.size() && START + Milliseconds(packets[next].timestamp) <= time; ++next)
            playback.queue().add(packets[next], START + Milliseconds(packets[next].timestamp));
        if (time >= settled && !gapsSettled)
            gapsSettled = playback.soundCounts().gaps;
        mix.begin(time);
        source.mixInto(mix);
        const auto isSounding = [&](int rate) {
            return std::ranges::any_of(mix.at(rate), [](float s) { return s != 0; });
        };
        EXPECT_TRUE(time < settled || isSounding(TONE_RATE) || isSounding(22050));
    }
    ASSERT_TRUE(gapsSettled);
    EXPECT_EQ(playback.soundCounts().gaps, *gapsSettled);
}

} // namespace
} // namespace parlobox::media
