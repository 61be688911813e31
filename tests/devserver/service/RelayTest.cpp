/*
 * Checks how the server repeats a media stream under another name on behalf of a user in a room.
 * Commands go over a video connection of their own, while the user is present through a separate
 * chat connection; the user id in the arguments ties the two together. The tests then look at the
 * list of live streams or play the repeated one.
 */
#include "tests/support/NetLogs.h"
#include "tests/support/server/ServerFixture.h"

namespace parlobox::devserver {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Relay : public ServerFixture {
protected:
    Relay() {
        video.connect(server.rtmpUrl("/video"));
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a constructor.
        EXPECT_TRUE(waitUntil([&] { return video.connected(); }));
    }

    Value call(const QString& method, const List& args) {
        std::optional<Value> answer;
        video.call(method, args, {[&](const Value& result) { answer = result; }});
        // Without an answer the test fails here, and the empty Value returned does not equal true
        // or false.
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
        return answer.value_or(Value());
    }

    QStringList liveStreams() { return server.service().video.streams()->names(); }

    NetConnection video{clock, ObjectEncoding::Amf0};
};

TEST_F(Relay, RepeatsTheWantedMediaUntilItIsStopped) {
    join("ann");
    const auto source = server.service().video.streams()->publish("studio");
    // The last two arguments choose video and sound: 0 and 1 repeat sound alone. The copy of
    // "ann_1" is played as "streaming_ann_1".
    EXPECT_EQ(call("startStreaming", {idOf("ann"), server.rtmpUrl("/video/studio"), "ann_1", "", 0, 1}), true);
    LoggedStream viewer(video);
    viewer.play("streaming_ann_1");
    ASSERT_TRUE(viewer.status.await(status::PLAY_START));

    const MediaPacket sound{MediaPacket::Type::Audio, 0, QByteArray::fromHex("72aabb")};
    // Video goes first, so once the sound has arrived the missing video was left out and is not
    // merely late.
    source->sendMedia({MediaPacket::Type::Video, 0, QByteArray::fromHex("12aabb")});
    source->sendMedia(sound);
    ASSERT_TRUE(viewer.awaitMedia(1));
    EXPECT_THAT(viewer.media, ElementsAre(sound));

    EXPECT_EQ(call("startCopyStream", {"", "studio", "", 1, 1}), true);
    EXPECT_EQ(call("stopStreaming", {idOf("ann")}), true);
    EXPECT_THAT(liveStreams(), ElementsAre("studio"));
}

TEST_F(Relay, ServesOnlyUsersInARoomAndNeverFeedsItself) {
    WireClient& ann = join("ann");
    EXPECT_EQ(call("startStreaming", {idOf("bob"), "studio", "bob_1", "", 1, 1}), false);
    // "streaming_ann_1" is the very name the target "ann_1" would be published under, so the
    // stream would be its own source.
    EXPECT_EQ(call("startStreaming", {idOf("ann"), "streaming_ann_1", "ann_1", "", 1, 1}), false);
    EXPECT_THAT(liveStreams(), IsEmpty());

    EXPECT_EQ(call("startStreaming", {idOf("ann"), "studio", "ann_1", "", 1, 1}), true);
    // Closing the chat connection is enough to end the relay, although the video connection stays
    // open.
    ann.connection.close();
    EXPECT_TRUE(waitUntil([&] { return liveStreams().isEmpty(); }));
}

TEST_F(Relay, OnlyTheUserOrAManagerSetsAStreamingSource) {
    WireClient& ann = join("ann");
    const auto settings = [&](const char* source) {
        return Object{{"red5Type", "streamingSettingsEvent"}, {"userID", idOf("ann")}, {"srcRtmp", source}};
    };

    // Bob's attempt comes first; had it been relayed, ann would hold two messages instead of one.
    join("bob").send(settings("rtmp://forged/x"));
    join("manager").send(settings("rtmp://studio/x"));

    ASSERT_EQ(ann.all("streamingSettingsEvent").size(), 1);
    EXPECT_EQ(ann.last("streamingSettingsEvent")["srcRtmp"], "rtmp://studio/x");
    EXPECT_EQ(server.room("101").userRecord(idOf("ann"))["streamingSrc"], "rtmp://studio/x");
}

} // namespace
} // namespace parlobox::devserver
