/*
 * Runs a media server on a loopback port and checks what a viewer sees and hears of the streams
 * published through it. A Sender publishes under a name, a Receiver plays that name, and the tests
 * then vary codecs, capture mode, devices, volume, buffer time or the packets themselves while the
 * stream runs. Results come asynchronously, so the tests poll with waitUntil, and flush separates
 * what was sent before a change from what follows it.
 */
#include "devserver/media/MediaServer.h"
#include "devserver/media/VideoApplication.h"
#include "platform/media/Camera.h"
#include "platform/media/Microphone.h"
#include "platform/media/Pattern.h"
#include "platform/system/Stats.h"
#include "tests/support/Testing.h"
#include "tests/support/media/FrameNumber.h"
#include "tests/support/media/StreamEnds.h"

#include <QTemporaryDir>

#include <algorithm>

namespace parlobox {
namespace {

// The server is declared last, so it is destroyed before the application and the clock that it was
// given.
class LiveStream : public testing::Test {
protected:
    LiveStream() {
        // The answer carries nothing; flush only needs to know that it came.
        application.addMethod("ping", [](devserver::Peer&, const List&) { return Value(); });
        server.addApplication("live", application);
        EXPECT_TRUE(server.listen());
    }

    // The port is asked of the server, so this is of use only once the constructor has made it
    // listen.
    QString url() const { return QString("rtmp://127.0.0.1:%1/live").arg(server.port()); }

    /// Returns when all that `from` has sent has reached `to`.
    static void flush(StreamEnd& from, StreamEnd& to) {
        // The order matters: the sender's answer shows that the server has got as far as its call,
        // and only then does the receiver call, whose answer follows what was passed on by then.
        for (StreamEnd* end : {&from, &to}) {
            bool answered = false;
            end->connection.call("ping", {}, {[&](const Value&) { answered = true; }});
            // A failed ASSERT leaves only this helper, not the test that called it.
            ASSERT_TRUE(waitUntil([&] { return answered; }));
        }
    }

    ManualClock clock;
    devserver::VideoApplication application;
    devserver::MediaServer server{clock};
};

TEST_F(LiveStream, PictureAndSoundArriveInEveryCodecChangedWhilePublishing) {
    Sender ann(url(), "ann");
    Receiver bob(url(), "ann");
    bob.viewer.setSize({140, 105});

    // Each format with the first byte that its packets must bear. The rate is part of that byte:
    // Nellymoser at 11 and at 44 differ in two bits, 0x66 and 0x6E.
    const std::pair<SoundFormat, int> formatsAndTags[] = {
        {{SoundCodec::Nellymoser, 5}, 0x62},  {{SoundCodec::Nellymoser, 8}, 0x52}, {{SoundCodec::Nellymoser, 11}, 0x66},
        {{SoundCodec::Nellymoser, 44}, 0x6E}, {{SoundCodec::Speex}, 0xB6},         {{SoundCodec::Pcma}, 0x72},
        {{SoundCodec::Pcmu}, 0x82},
    };
    for (const auto& [format, tag] : formatsAndTags) {
        SCOPED_TRACE(tag);
        ann.engine.microphone()->setSettings({.format = format, .noiseSuppressionLevel = -30});
        // The body holds chars, which may be signed, so a tag such as 0xB6 would never equal one
        // if compared as an int. No two rows share a tag, so packets left from earlier formats are
        // not counted.
        ASSERT_TRUE(waitUntil([&, wanted = static_cast<char>(tag)] {
            return std::ranges::count_if(bob.packets, [=](const auto& each) { return each.body[0] == wanted; }) > 10;
        }));
        Listener listener(bob.engine);
        EXPECT_TRUE(waitUntil([&] { return listener.level(440) > 0.08; }));
        // The tone is at 440 Hz; a level at 700 Hz would mean noise or distortion instead of a
        // clean tone.
        EXPECT_LT(listener.level(700), 0.02);
    }

    EXPECT_TRUE(bob.seesPatternMove());
    EXPECT_EQ(bob.viewer.frame().size(), QSize(140, 105));
    EXPECT_GT(bob.player.counters().framesShown, 3);
}

TEST_F(LiveStream, ANewCaptureModeReachesViewersInMidStream) {
    Sender ann(url(), "ann");
    Receiver bob(url(), "ann");
    // Waiting for the picture first makes this a change in mid-stream; otherwise the stream might
    // start in the new mode.
    ASSERT_TRUE(bob.seesPatternMove());
    EXPECT_EQ(bob.viewer.frame().size(), QSize(320, 240));

    ann.engine.camera()->setMode(176, 144, 10);

    EXPECT_TRUE(waitUntil([&] { return bob.viewer.naturalSize() == QSize(176, 144); }));
    EXPECT_TRUE(bob.seesPatternMove());
}

TEST_F(LiveStream, NotOnePacketOfADetachedDeviceLeaves) {
    Sender ann(url(), "ann");
    Receiver bob(url(), "ann");
    const auto expectOnly = [&](MediaPacket::Type type) {
        // Packets sent before the device was detached may still be under way; they must arrive
        // before the list is cleared, or they would count against it.
        flush(ann, bob);
        bob.packets.clear();
        // Each() also holds for an empty list, so wait for some packets to judge.
        EXPECT_TRUE(waitUntil([&] { return bob.packets.size() >= 8; }));
        EXPECT_THAT(bob.packets, testing::Each(testing::Field(&MediaPacket::type, type)));
    };
    // The preview keeps the camera capturing.
    VideoViewer preview;
    preview.attach(ann.engine.camera());
    ASSERT_TRUE(bob.seesPatternMove());

    ann.publisher.attachCamera(nullptr);
    expectOnly(MediaPacket::Type::Audio);

    // The camera comes back before the microphone goes, so the stream is never without a device
    // here.
    ann.publisher.attachCamera(ann.engine.camera());
    ann.publisher.attachMicrophone(nullptr);
    expectOnly(MediaPacket::Type::Video);
    EXPECT_TRUE(bob.seesPatternMove());

    // The microphone is already off, so from here the preview alone keeps the camera capturing.
    ann.publisher.attachCamera(nullptr);
    EXPECT_TRUE(ann.engine.isCapturing());
    preview.attach(nullptr);
    EXPECT_FALSE(ann.engine.isCapturing());
}

TEST_F(LiveStream, EachStreamInTheMixHasItsOwnVolume) {
    Sender ann(url(), "ann", {.microphones = {"tone:440"}, .useSystemDevices = false});
    Sender carol(url(), "carol", {.microphones = {"tone:1000"}, .useSystemDevices = false});
    Receiver bob(url(), "ann");
    NetStream second(bob.connection);
    // Held by pointer so that the test can take this player out of the mix while the other one
    // stays.
    auto player = std::make_unique<StreamPlayer>(bob.engine, second);
    second.play("carol");
    ASSERT_TRUE(waitUntil([&] { return bob.listener.level(440) > 0.1 && bob.listener.level(1000) > 0.1; }));

    bob.player.setVolume(0);
    EXPECT_TRUE(waitUntil([&] { return bob.listener.level(440) < 0.005 && bob.listener.level(1000) > 0.1; }));

    player.reset();
    // The first stream is still playing, but at volume 0, so silence shows both that it adds
    // nothing and that the destroyed player has left the mix.
    EXPECT_TRUE(waitUntil([&] { return bob.listener.hearsSilence(); }));

    bob.player.setVolume(0.25);
    EXPECT_TRUE(waitUntil([&] { return bob.listener.hears(440); }));
    EXPECT_LT(bob.listener.level(440), 0.07);
}

TEST_F(LiveStream, ABufferTimeHoldsThePictureBackUntilItIsTakenAway) {
    Sender ann(url(), "ann");
    Receiver bob(url(), "ann");
    bob.player.setBufferTime(2);
    const auto framesBehind = [&] {
        // The number painted into the shown frame against the one the pattern has now, at 15
        // frames a second. value() throws if no number can be read, so a picture must have been
        // seen first.
        return framesBetween(readFrameNumber(bob.viewer.frame()).value(),
                             pattern::frameNumberAt(std::chrono::steady_clock::now(), 15));
    };

    ASSERT_TRUE(bob.seesPatternMove());
    // Two seconds at 15 a second are 30 frames; 25 leaves some room.
    EXPECT_GE(framesBehind(), 25);

    bob.player.setBufferTime(0);
    EXPECT_TRUE(waitUntil([&] { return framesBehind() < 8; }));
}

TEST_F(LiveStream, PlaybackOutlivesDamagedPackets) {
    Sender ann(url(), "ann");
    Receiver bob(url(), "ann");
    ASSERT_TRUE(bob.seesPatternMove());
    ann.publisher.attachMicrophone(nullptr);

    // A copy, since the receiver goes on collecting. It holds pictures as well as sound, and is
    // not empty, as the pattern has been seen.
    const std::vector<MediaPacket> sound = bob.packets;
    for (int tag = 0; tag < 256; ++tag) {
        MediaPacket packet = sound[tag % sound.size()];
        // Spreads the time stamps over the whole 32-bit range: tag 255 gives 0xFFFFFFFF, with no
        // overflow.
        packet.timestamp = 0x01010101U * tag;
        packet.body[0] = static_cast<char>(tag);
        // Leaves between one byte and the whole body, so the tag just written stays. With a body
        // of 100 bytes, tag 20 keeps 1 + 140 % 100 = 41.
        packet.body.truncate(1 + tag * 7 % packet.body.size());
        emit bob.stream.mediaReceived(packet);
    }
    // Once it is silent, a tone heard later must come from the microphone attached again, not from
    // sound left over.
    ASSERT_TRUE(waitUntil([&] { return bob.listener.hearsSilence(); }));
    ann.publisher.attachMicrophone(ann.engine.microphone());

    EXPECT_TRUE(waitUntil([&] { return bob.listener.level(440) > 0.1; }));
    EXPECT_TRUE(bob.seesPatternMove());
    EXPECT_GT(bob.player.counters().framesDropped, 0);
}

TEST_F(LiveStream, AViewerKeepsTheLastFrameAndRescalesAStillOne) {
    Sender ann(url(), "ann");
    Receiver bob(url(), "ann");
    auto player = std::make_unique<StreamPlayer>(bob.engine, bob.stream);
    bob.viewer.attach(player.get());
    ASSERT_TRUE(bob.seesPatternMove());
    ann.stream.close();
    // After this no new picture comes, so what the viewers get below is made from the last one.
    flush(ann, bob);

    VideoViewer latecomer;
    latecomer.attach(player.get());
    bob.viewer.setSize({200, 200}, Qt::KeepAspectRatio);
    // 320x240 fitted into 200x200 is limited by its width: 200 * 240 / 320 = 150.
    EXPECT_TRUE(waitUntil([&] { return latecomer.hasFrame() && bob.viewer.frame().size() == QSize(200, 150); }));

    player.reset();
    EXPECT_TRUE(readFrameNumber(bob.viewer.frame()));
    bob.viewer.clear();
    EXPECT_FALSE(bob.viewer.hasFrame());
}

TEST_F(LiveStream, EachPaintIsNotedWithTheTimeItsPictureWasCaptured) {
    QTemporaryDir folder;
    const QString file = folder.filePath("stats.txt");
    // Must be set before the first call of isOn, as the file is chosen once a process.
    qputenv("PARLOBOX_STATS", file.toUtf8());
    if (!stats::isOn())
        GTEST_SKIP() << "the stats file is chosen once a process, so this needs a process of its own, as under ctest";
    const qint64 start = stats::nanoseconds(std::chrono::steady_clock::now());
    Sender ann(url(), "ann");
    Receiver bob(url(), "ann");
    ASSERT_TRUE(bob.seesPatternMove());
    const qint64 end = stats::nanoseconds(std::chrono::steady_clock::now());

    QFile noted(file);
    ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
    std::optional<qint64> origin;
    int paints = 0;
    for (const QByteArray& line : noted.readAll().split('\n')) {
        // The piece after the last line break is empty and makes one word, so the checks for four
        // words pass over it.
        const QList<QByteArray> words = line.split(' ');
        if (words.size() == 4 && words[1] == "publish" && words[2] == "ann")
            origin = words[3].toLongLong();
        if (words.size() != 4 || words[1] != "paint")
            continue;
        ASSERT_TRUE(origin) << "a paint before the stream's origin";
        EXPECT_EQ(words[2], "ann");
        // The publish line gives the origin in nanoseconds, a paint line its picture's time stamp
        // in milliseconds: origin 5'000'000'000 and stamp 40 make 5'040'000'000.
        const qint64 captured = *origin + words[3].toLongLong() * 1'000'000;
        EXPECT_GE(captured, start);
        EXPECT_LE(captured, words[0].toLongLong()) << "painted before it was captured";
        EXPECT_LE(words[0].toLongLong(), end);
        ++paints;
    }
    EXPECT_GE(paints, 2);
}

} // namespace
} // namespace parlobox
