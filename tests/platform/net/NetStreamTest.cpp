/*
 * Checks how published media travels from one connection through the server to a viewer on
 * another, and what is dropped, repeated or announced on the way. Most tests send labelled
 * packets, settle both connections, then compare the viewer's log with an exact list. The later
 * tests put a scripted server in the place of the real one, to send messages on stream numbers of
 * the test's choosing.
 */
#include "tests/support/net/NetFixture.h"
#include "tests/support/net/ScriptedServer.h"

namespace parlobox {
namespace {

using namespace status;
using testing::ElementsAre;
using testing::IsEmpty;

// The payload is the decoded prefix followed by `size` bytes that hold the low byte of the time.
// So key(40) has 9002 bytes, the last 9000 of them 0x28, and a mix-up of two frames shows in the
// content as well as in the timestamp.
MediaPacket video(const char* hexPrefix, quint32 time, qsizetype size) {
    return {MediaPacket::Type::Video, time, QByteArray::fromHex(hexPrefix) + QByteArray(size, static_cast<char>(time))};
}
MediaPacket key(quint32 time, qsizetype size = 9000) {
    return video("1701", time, size);
}
MediaPacket inter(quint32 time, qsizetype size = 300) {
    return video("2701", time, size);
}
MediaPacket sound(quint32 time) {
    return {MediaPacket::Type::Audio, time, "\xB2speech"};
}
const MediaPacket HEADER = video("1700", 0, 20);

// The form in which a LoggedStream records a data message: the handler's name, then the list of
// its arguments.
Value metaData(int level) {
    return List{"onMetaData", List{Object{{"micActivityLevel", level}}}};
}

class Stream : public NetFixture {
protected:
    void publish() {
        publisher.publish("ann");
        ASSERT_TRUE(waitUntil([&] { return publisher.isPublishing(); }));
    }
    // PLAY_START comes even if nobody publishes the name yet, so a test may call this before
    // publish().
    void play() {
        viewer.play("ann");
        ASSERT_TRUE(viewer.status.await(PLAY_START));
    }
    void relay(std::initializer_list<MediaPacket> packets) {
        for (const MediaPacket& packet : packets)
            publisher.sendMedia(packet);
        settle();
    }
    // Order between two connections is not given, so the trips are chained: the first has the
    // viewer's requests handled, the second the publisher's packets, and the third brings the
    // viewer what these set off.
    void settle() {
        for (NetConnection* connection : {&down, &up, &down})
            roundTrip(*connection);
    }

    // The base class is built first, so its server already listens when these join. The references
    // must precede the streams made from them.
    NetConnection& up = join();
    NetConnection& down = join();
    LoggedStream publisher{up};
    LoggedStream viewer{down};
};

TEST_F(Stream, AViewerWhoWaitsGetsEveryFrameAndOneNoticeForEachPublish) {
    play();
    // Header and metadata go out before the server has confirmed the publish, and still have to
    // reach the waiting viewer.
    publisher.publish("ann");
    publisher.sendMedia(HEADER);
    publisher.send("@setDataFrame", {"onMetaData", Object{{"micActivityLevel", 4}}});
    ASSERT_TRUE(publisher.status.await(PUBLISH_START));
    // 0x1000005 exceeds 0xFFFFFF, the largest time that fits the 24-bit field of an RTMP chunk
    // header, so this frame needs the extended timestamp.
    relay({key(0), sound(20), inter(0x1000005, 9000)});
    // Publishing again ends the first publish, which gives the viewer an unpublish notice and a
    // second publish notice. The old header and metadata are not repeated to a viewer who already
    // has them.
    publish();
    relay({key(0)});

    EXPECT_THAT(viewer.media, ElementsAre(HEADER, key(0), sound(20), inter(0x1000005, 9000), key(0)));
    EXPECT_THAT(viewer.data, ElementsAre(metaData(4)));
    EXPECT_THAT(viewer.status.codes,
                ElementsAre(PLAY_RESET, PLAY_START, PLAY_PUBLISH_NOTIFY, PLAY_UNPUBLISH_NOTIFY, PLAY_PUBLISH_NOTIFY));
}

TEST_F(Stream, ALateJoinerCanDecodeAtOnce) {
    publish();
    for (const int level : {1, 2})
        publisher.send("@setDataFrame", {"onMetaData", Object{{"micActivityLevel", level}}});
    relay({HEADER, key(0), inter(40), key(80), sound(90), inter(120)});
    play();
    relay({inter(160)});

    // A joiner gets the header, then the video since the latest key frame: key(80) and inter(120),
    // but neither the frames before 80 nor the old sound(90). Of the two metadata messages the
    // later one counts.
    EXPECT_THAT(viewer.media, ElementsAre(HEADER, key(80), inter(120), inter(160)));
    EXPECT_THAT(viewer.data, ElementsAre(metaData(2)));
    EXPECT_THAT(viewer.status.codes, ElementsAre(PLAY_RESET, PLAY_START));
}

TEST_F(Stream, ANameHasOnePublisherAndIsFreeAgainAtOnce) {
    publish();
    LoggedStream rival(down);
    rival.publish("ann");
    ASSERT_TRUE(rival.status.await(PUBLISH_BAD_NAME));
    EXPECT_FALSE(rival.isPublishing());
    // Closing the refused stream must not release the name, which belongs to the other publisher.
    rival.close();
    settle();
    EXPECT_THAT(application.streams()->names(), ElementsAre("ann"));

    // Connecting anew ends the publish before connect() returns, hence the check without a wait.
    // The name is then claimed again at once, before the new connection has been waited for.
    up.connect(rtmpUrl());
    EXPECT_FALSE(publisher.isPublishing());
    publish();
}

TEST_F(Stream, SwitchesAndPauseHoldMediaBackAndVideoResumesDecodably) {
    publish();
    viewer.receiveVideo(false);
    play();
    relay({key(0), sound(10), inter(40)});
    // The exchange empties the log, so the next expectation sees just what arrives after this
    // point.
    EXPECT_THAT(std::exchange(viewer.media, {}), ElementsAre(sound(10)));

    viewer.receiveVideo(true);
    viewer.receiveAudio(false);
    settle();
    relay({sound(50), inter(80)});
    // Switching video on replays the current group, key(0) and inter(40), which the viewer missed;
    // without it inter(80) could not be decoded. sound(50) is held back by the other switch.
    EXPECT_THAT(std::exchange(viewer.media, {}), ElementsAre(key(0), inter(40), inter(80)));

    viewer.pause();
    // The pause travels on another connection than the packets, so the server must have handled it
    // before they are sent.
    settle();
    relay({inter(120), key(160)});
    EXPECT_THAT(viewer.media, IsEmpty());
    viewer.resume();
    settle();
    // key(160) began a new group during the pause, so inter(120) is out of date and is left out.
    EXPECT_THAT(viewer.media, ElementsAre(key(160)));
}

TEST_F(Stream, AStalledUplinkDropsVideoUpToTheNextKeyFrameButKeepsTheSound) {
    publish();
    std::vector<MediaPacket> arrived;
    // Listens inside the server, so that losses on a viewer's connection cannot blur what came up
    // the publisher's.
    const auto tap = application.streams()->subscribe("ann");
    QObject::connect(tap.get(), &rtmp::Subscription::media, [&](const MediaPacket& sent) { arrived.push_back(sent); });

    // The server reads nothing while the event loop stands still.
    for (quint32 frame = 0; frame < 1000; ++frame)
        publisher.sendMedia(frame % 10 == 0 ? key(frame * 40, 30'000) : inter(frame * 40, 30'000));
    // The manual clock stands still during the loop, so all frames sent fall within one second and
    // the rate equals their number. It has to be read before more is sent.
    const auto sent = static_cast<std::size_t>(publisher.currentFPS());
    relay({sound(40'000)});
    // The uplink has drained by now, yet inter(40'000) is still dropped, because it builds on
    // frames that were lost. Video goes on with key(40'040), which makes two arrivals after the
    // first `sent`: the sound and this key frame.
    relay({inter(40'000), key(40'040)});

    EXPECT_LT(sent, 300U);
    ASSERT_EQ(arrived.size(), sent + 2);
    // The frames that got through are the first ones without a gap: number `sent - 1`, counted
    // from 0, has time (sent - 1) * 40.
    EXPECT_EQ(arrived[sent - 1].timestamp, (sent - 1) * 40);
    EXPECT_EQ(arrived[sent], sound(40'000));
    EXPECT_EQ(arrived.back(), key(40'040));
    clock.advance(1s);
    EXPECT_EQ(publisher.currentFPS(), 0);
}

TEST_F(Stream, AViewerWhoFallsBehindIsToldAndNotQueuedFor) {
    play();
    // Publishes inside the server, so no uplink can thin the frames first. The loop offers 1000
    // frames of 30,000 bytes, some 30 MB, before the event loop can run again.
    const auto source = application.streams()->publish("ann");
    for (quint32 frame = 0; frame < 1000; ++frame)
        source->sendMedia(key(frame * 40, 30'000));
    settle();

    EXPECT_LT(viewer.media.size(), 300U);
    // One notice for the whole run of losses, not one for each frame dropped.
    EXPECT_EQ(viewer.status.codes.count(PLAY_INSUFFICIENT_BW), 1);
}

TEST_F(Stream, AWallsWorthOfPacketsArrivesWholeAndInOrderThoughReadInBatches) {
    play();
    const auto source = application.streams()->publish("ann");
    std::vector<MediaPacket> sent;
    // Some megabytes a second, as a wall of many streams brings; in rounds that the server does not thin.
    for (quint32 round = 0; round < 40; ++round) {
        for (quint32 frame = 0; frame < 10; ++frame) {
            const quint32 time = (round * 10 + frame) * 40;
            // Just the first packet is a key frame, so dropping any later one would leave a gap
            // that the final comparison finds.
            sent.push_back(sent.empty() ? key(time, 3000) : inter(time, 3000));
            source->sendMedia(sent.back());
        }
        // Empties the queue after 10 frames, about 30 KB, which keeps the viewer from counting as
        // behind.
        settle();
    }

    EXPECT_EQ(viewer.media, sent);
    EXPECT_EQ(viewer.status.codes.count(PLAY_INSUFFICIENT_BW), 0);
}

TEST_F(Stream, ClosedStreamsLeaveNothingOnTheServer) {
    for (int i = 0; i < 300; ++i) {
        // The temporary is destroyed at the end of the statement, with no wait for the server's
        // answer to its play.
        NetStream(down).play("ann");
        if (i % 100 == 0)
            settle();
    }
    settle();
    auto doomed = std::make_unique<NetStream>(down);
    // The handler deletes the very stream that is emitting the signal, so NetStream may not touch
    // its own members after such an emit.
    QObject::connect(doomed.get(), &NetStream::netStatus, [&] { doomed.reset(); });
    doomed->play("ann");
    ASSERT_TRUE(waitUntil([&] { return !doomed; }));
    play();
    settle();

    EXPECT_EQ(application.streams()->viewerCount("ann"), 1);
}

TEST_F(Stream, OutlivesItsConnectionObject) {
    publish();
    // Destroys the connections while both streams still live; `up` and `down` dangle from here on
    // and must not be used.
    connections.clear();

    publisher.sendMedia(key(0));
    publisher.publish("ann");

    EXPECT_FALSE(publisher.isPublishing());
    EXPECT_TRUE(waitUntil([&] { return application.streams()->names().isEmpty(); }));
}

/// A server that sends all that it plays on stream 0, whatever stream the play came on; over RTMPT when the parameter
/// is true.
class StreamZero : public NetFixture, public testing::WithParamInterface<bool> {
protected:
    // Not a constructor, because ASSERT returns from the function it stands in. connect() just
    // begins the handshake; the scripted server has to accept before the client can report
    // success.
    void SetUp() override {
        connection.connect(server.url());
        ASSERT_TRUE(server.accept());
        ASSERT_TRUE(waitUntil([&] { return connection.connected(); }));
        connection.addMethod("mark", [this](const List&) { return ++marks; });
    }
    /// Gives the stream `id`, and starts what it plays.
    void start(LoggedStream& stream, quint32 id) {
        stream.play("live");
        // The steps depend on each other: the play can be sent once createStream is answered with
        // `id`, and PLAY_START must carry that id to reach this stream.
        ASSERT_TRUE(server.await("createStream", id));
        ASSERT_TRUE(server.await("play"));
        server.tell(id, PLAY_START);
        ASSERT_TRUE(stream.status.await(PLAY_START));
    }
    void send(const MediaPacket& packet, quint32 streamId = 0) {
        rtmp::Message message = rtmp::toMessage(packet);
        message.streamId = streamId;
        server.send(message);
    }
    void play() {
        send(sound(20));
        send(key(40));
        server.send(rtmp::toMessage(rtmp::DataFrame{"onMetaData", {Object{{"width", 320}}}}));
    }
    /// Returns once the client has read all that was sent before.
    void settle() {
        // Counts instead of setting a flag, so that a second settle() waits for the second mark
        // and is not satisfied by the first.
        const int sent = ++marksSent;
        server.send(rtmp::toMessage(rtmp::Command{"mark"}));
        ASSERT_TRUE(waitUntil([&] { return marks == sent; }));
    }

    // Hides the base class's MediaServer, so `server` means the scripted one here. It is declared
    // before the connection and outlives it.
    ScriptedServer server{GetParam() ? &clock : nullptr};
    NetConnection connection{clock};
    int marks = 0;
    int marksSent = 0;
};

const Value META_DATA = List{"onMetaData", List{Object{{"width", 320}}}};

TEST_P(StreamZero, TheOnlyPlayerGetsItsFramesThoughAPublisherSharesTheConnection) {
    NetStream publisher(connection);
    // Takes stream 1 without playing, so it must not count when the owner of stream 0 is sought.
    publisher.publish("mine");
    ASSERT_TRUE(server.await("createStream", 1));
    LoggedStream viewer(connection);
    start(viewer, 2);

    play();
    settle();

    EXPECT_THAT(viewer.media, ElementsAre(sound(20), key(40)));
    EXPECT_THAT(viewer.data, ElementsAre(META_DATA));
    EXPECT_THAT(viewer.status.codes, ElementsAre(PLAY_START)) << "commands on stream 0 are the connection's";
}

TEST_P(StreamZero, IsNobodysWhileTwoPlayAndTheSurvivorsWhenOneCloses) {
    LoggedStream first(connection);
    LoggedStream second(connection);
    start(first, 1);
    start(second, 2);

    // With two players nobody can tell whose these are, so both logs lack them; frames that carry
    // a stream's own number still arrive.
    play();
    send(key(60), 1);
    send(key(80), 2);
    settle();
    EXPECT_THAT(first.media, ElementsAre(key(60)));
    EXPECT_THAT(second.media, ElementsAre(key(80)));
    EXPECT_THAT(first.data, IsEmpty());

    // Leaves one player, which from now on gets what comes on stream 0.
    second.close();
    play();
    settle();
    EXPECT_THAT(first.media, ElementsAre(key(60), sound(20), key(40)));
    EXPECT_THAT(first.data, ElementsAre(META_DATA));
    EXPECT_THAT(second.media, ElementsAre(key(80)));
}

INSTANTIATE_TEST_SUITE_P(, StreamZero, testing::Bool(), [](const auto& run) { return run.param ? "Rtmpt" : "Rtmp"; });

} // namespace
} // namespace parlobox
