/*
 * Runs our RTMP code against two outside programs, an nginx server and ffmpeg. The tests build
 * short clips, send or play them across a connection, and compare the coded frames that arrive
 * with those that were sent. In the nginx tests our client stands at the ends of the other server;
 * in the ffmpeg tests our server stands in the middle, with ffmpeg on one side and our client on
 * the other, once over RTMP and once over RTMPT. Waiting for a status or a viewer before sending
 * is what keeps the first frames from being lost.
 */
#include "platform/rtmp/Chunks.h"
#include "tests/support/Ffmpeg.h"
#include "tests/support/NginxRtmp.h"
#include "tests/support/net/NetFixture.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace parlobox {
namespace {

using namespace status;
using Packets = std::vector<MediaPacket>;

/// Some of its frames are larger than a chunk.
QByteArray makeClip(int seconds) {
    // Ten pictures a second for two seconds make 20 video frames, exactly the least that
    // expectIntact accepts, so a shorter clip would fail there.
    return makeMedia("flv",
                     QString("-filter_complex testsrc2=320x240:10:%1;sine=440:d=%1 -c:v libx264 -preset ultrafast "
                             "-g 5 -b:v 150k -c:a aac -b:a 16k")
                         .arg(seconds));
}

/// The tags of an FLV file are laid out like the parts of an aggregate message.
Packets packetsOf(const QByteArray& flv) {
    // Nine bytes of header and the four-byte size of the tag before the first, which is zero.
    constexpr qsizetype FILE_HEADER_BYTES = 13;
    const auto tags = rtmp::splitAggregate({.body = flv.mid(FILE_HEADER_BYTES)});
    Packets packets;
    for (const rtmp::Message& tag : tags.value()) {
        if (rtmp::isMedia(tag.type))
            packets.push_back(rtmp::toPacket(tag));
    }
    return packets;
}

/// The coded frames of one type. Servers differ in when they send codec headers and end marks.
Packets framesOf(Packets packets, MediaPacket::Type type) {
    // The second byte is 0 for a codec header, 1 for coded data and 2 for an end mark. This holds
    // for H.264 and AAC, which makeClip uses; other FLV codecs have no such byte. Each packet of
    // the wanted type must have at least two bytes.
    std::erase_if(packets, [&](const MediaPacket& packet) { return packet.type != type || packet.body.at(1) != 1; });
    return packets;
}

// Serves as a condition to wait for, so it only counts and lets a surplus pass; expectIntact then
// finds repeated or altered frames.
bool hasAllFrames(const Packets& arrived, const Packets& sent) {
    using enum MediaPacket::Type;
    return framesOf(arrived, Video).size() >= framesOf(sent, Video).size() &&
           framesOf(arrived, Audio).size() >= framesOf(sent, Audio).size();
}

void expectIntact(const Packets& arrived, const Packets& sent) {
    for (const auto type : {MediaPacket::Type::Video, MediaPacket::Type::Audio}) {
        // Without a minimum, two empty clips would count as intact. A failed assertion leaves this
        // function only, and the calling test runs on.
        ASSERT_GE(framesOf(sent, type).size(), 20U);
        ASSERT_EQ(framesOf(arrived, type).size(), framesOf(sent, type).size());
        EXPECT_EQ(framesOf(arrived, type), framesOf(sent, type));
    }
    // One header for video and one for audio. framesOf drops them, so they are counted here, and a
    // server may repeat them.
    EXPECT_GE(std::ranges::count_if(arrived, &MediaPacket::isCodecHeader), 2);
}

class Nginx : public NetFixture {
protected:
    NginxRtmp nginx;
};

TEST_F(Nginx, RelaysOurLiveStreamWithEveryFrameIntact) {
    const Packets clip = packetsOf(makeClip(2));
    LoggedStream viewer(join(nginx.url("live")));
    LoggedStream publisher(join(nginx.url("live")));
    // The viewer subscribes before there is a publisher, so that it is in place for the very first
    // frame.
    viewer.play("ann");
    ASSERT_TRUE(viewer.status.await(PLAY_START));
    publisher.publish("ann");
    ASSERT_TRUE(publisher.status.await(PUBLISH_START));

    const Object metaData{{"hasCamera", true}, {"micActivityLevel", 37}};
    // The server takes @setDataFrame as an instruction and passes on what follows it, so the
    // viewer should see onMetaData with the object.
    publisher.send("@setDataFrame", {"onMetaData", metaData});
    for (const MediaPacket& packet : clip)
        publisher.sendMedia(packet);

    EXPECT_TRUE(waitUntil([&] { return hasAllFrames(viewer.media, clip); }));
    expectIntact(viewer.media, clip);
    EXPECT_THAT(viewer.data, testing::Contains(Value(List{"onMetaData", List{metaData}})));

    // The name must still be taken for the refusal, so this comes before the publisher closes.
    LoggedStream rival(join(nginx.url("live")));
    rival.publish("ann");
    EXPECT_TRUE(rival.status.await(PUBLISH_BAD_NAME));
    publisher.close();
    EXPECT_TRUE(viewer.status.await(PLAY_UNPUBLISH_NOTIFY));
}

TEST_F(Nginx, PlaysARecordingToItsEnd) {
    const QByteArray clip = makeClip(2);
    nginx.addRecording("clip.flv", clip);
    LoggedStream viewer(join(nginx.url("vod")));

    viewer.play("clip.flv");

    ASSERT_TRUE(viewer.status.await(PLAY_STOP));
    expectIntact(viewer.media, packetsOf(clip));
}

TEST_F(Nginx, PausesAndSeeksInARecording) {
    // The index lets the server find a keyframe by its time. Without sound, the frame found after
    // the seek can only be video.
    nginx.addRecording("long.flv", makeMedia("flv", colourClip(100) + " -flvflags add_keyframe_index -an"));
    LoggedStream viewer(join(nginx.url("vod")));
    viewer.play("long.flv");
    ASSERT_TRUE(viewer.awaitMedia(3));

    viewer.pause();
    ASSERT_TRUE(viewer.status.await(PAUSE_NOTIFY));
    // Frames that came before the pause would end the next wait at once. That wait is meant to run
    // out: half a second without media shows that the pause holds.
    viewer.media.clear();
    EXPECT_FALSE(waitUntil([&] { return !viewer.media.empty(); }, 500ms));
    viewer.resume();
    ASSERT_TRUE(viewer.awaitMedia(1));

    viewer.seek(250s);
    // Frames from before the seek may still arrive, so the wait is for a timestamp near the
    // target. back() needs a frame in the list, which the wait after resume has ensured.
    ASSERT_TRUE(waitUntil([&] { return viewer.media.back().timestamp > 240'000; }));
    const auto landing =
        std::ranges::find_if(viewer.media, [](const auto& frame) { return frame.timestamp > 240'000; });
    // The server can only land on a keyframe, which may lie a little off the 250 seconds asked
    // for.
    EXPECT_NEAR(landing->timestamp, 250'000, 1000);
    EXPECT_TRUE(landing->isKeyFrame());
}

/// Over RTMP, and over RTMPT.
class Ffmpeg : public NetFixture, public testing::WithParamInterface<bool> {
protected:
    // An assertion may end a test while ffmpeg still runs. It must be gone before the members are
    // destroyed, since it may be using a file in the folder.
    ~Ffmpeg() override {
        m_process.kill();
        m_process.waitForFinished();
    }

    QString serverUrl() const { return GetParam() ? tunnelUrl() : rtmpUrl(); }
    void start(const QStringList& input, const QString& output) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The coded frames are copied rather than encoded again; otherwise they could not be
        // compared with those of the clip.
        m_process.start("ffmpeg", QStringList{"-nostdin", "-v", "error"} + input +
                                      QStringList{"-c", "copy", "-copyts", "-f", "flv", output});
    }
    // Tells only that ffmpeg is not running, which is also so if it never started. Whether it did
    // its work shows in the frames.
    bool awaitEnd() {
        return waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, 120s);
    }

    const QByteArray clip = makeClip(2);
    // Must stay ahead of file, whose path is taken from it during construction.
    const QTemporaryDir folder;
    QFile file{folder.filePath("clip.flv")};

private:
    QProcess m_process;
};

TEST_P(Ffmpeg, PublishesToOurServerAndClient) {
    // ffmpeg opens the file by name while it is still open here, so the bytes must be flushed
    // first.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(clip) == clip.size() && file.flush());
    LoggedStream viewer(join(serverUrl()));
    viewer.play("ann");
    ASSERT_TRUE(viewer.status.await(PLAY_START));

    // Left to batch its packets, ffmpeg closes a tunnel without posting the last batch.
    start({"-i", file.fileName(), "-rtmp_flush_interval", "1"}, serverUrl() + "/ann");

    ASSERT_TRUE(awaitEnd());
    ASSERT_TRUE(viewer.status.await(PLAY_UNPUBLISH_NOTIFY));
    expectIntact(viewer.media, packetsOf(clip));
    // Data arrives as a name and a list of its arguments, so this is the first argument of
    // onMetaData; 320 is the width set in makeClip.
    EXPECT_EQ(viewer.data.at(0).items()[1].items().at(0)["width"], Value(320));
}

TEST_P(Ffmpeg, PlaysFromOurServerAndClient) {
    LoggedStream publisher(join(serverUrl()));
    publisher.publish("ann");
    ASSERT_TRUE(publisher.status.await(PUBLISH_START));
    start({"-i", serverUrl() + "/ann"}, file.fileName());
    // Frames sent before ffmpeg has joined as a viewer would be missing from its file.
    ASSERT_TRUE(waitUntil([&] { return application.streams()->viewerCount("ann") == 1; }, 120s));

    for (const MediaPacket& packet : packetsOf(clip))
        publisher.sendMedia(packet);
    // The end of the stream makes ffmpeg finish its file, which may be read only after it has
    // exited.
    publisher.close();

    ASSERT_TRUE(awaitEnd());
    expectIntact(packetsOf(readFile(file.fileName())), packetsOf(clip));
}

INSTANTIATE_TEST_SUITE_P(, Ffmpeg, testing::Bool(), [](const auto& run) { return run.param ? "Rtmpt" : "Rtmp"; });

} // namespace
} // namespace parlobox
