/*
 * Tests the relay in both directions: events on the client's bus become server calls, and a
 * settings message from the server updates the user records, then restarts the streams or stops
 * the relay. Incoming messages are given their type and put on the same bus, so they take the
 * usual route to the handler.
 */
#include "client/streams/StreamRelay.h"

#include "tests/support/streams/StreamsFixture.h"

namespace parlobox {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class StreamRelaying : public StreamsFixture {
protected:
    void receive(Object message) { core.bus.onRed5EventListener(message.set("red5Type", "streamingSettingsEvent")); }
};

TEST_F(StreamRelaying, RequestsBecomeCallsWithTheirArgumentsInOrder) {
    const StreamingEvent request{"7", "stream", "from", "to", 1, 0};
    core.bus.dispatch(StreamingEvent::STREAMING_EVENT, request);
    core.bus.dispatch(StartCopyStreamEvent::START_COPY_STREAM_EVENT,
                      StartCopyStreamEvent{"stream", "from", "a,b", 0, 1});
    // Without a connection the third request makes no call, so only two are expected.
    model.connections.videoNetConnection = nullptr;
    core.bus.dispatch(StreamingEvent::STREAMING_EVENT, request);

    // The events name the stream before the source, but the calls send the source first.
    EXPECT_THAT(takeCalls(), ElementsAre(List{"startStreaming", List{"7", "from", "stream", "to", 1, 0}},
                                         List{"startCopyStream", List{"from", "stream", "a,b", 0, 1}}));
}

TEST_F(StreamRelaying, ANewSourceReachesEveryRecordAndRestartsTheStreams) {
    // The mic user and the list's entry are separate records of user 8, and both must get the new
    // source.
    model.live.currentMicUser = makeUser("8");
    model.live.userList.reset({makeUser("7"), makeUser("8")});

    // The id comes as a number here and still matches the text id "8".
    receive({{"userID", 8}, {"srcRtmp", "rtmp://studio"}});

    EXPECT_EQ(model.live.currentMicUser()->streamingSrc(), "rtmp://studio");
    EXPECT_EQ(model.live.userList.find("8")->streamingSrc(), "rtmp://studio");
    EXPECT_EQ(model.self().streamingSrc(), "");
    EXPECT_THAT(replays, ElementsAre("8"));
    EXPECT_THAT(liveStreams(), ElementsAre(OWN_STREAM));
}

TEST_F(StreamRelaying, OnlyAnEmptyOwnSourceStopsTheRelay) {
    receive({{"userID", "7"}, {"srcRtmp", "rtmp://studio"}});
    // A message without a source is not the same as one with an empty source: it stops nothing.
    // Nor does an empty source for another user.
    receive({{"userID", "7"}});
    receive({{"userID", "8"}, {"srcRtmp", ""}});
    EXPECT_THAT(takeCalls(), IsEmpty());

    receive({{"userID", "7"}, {"srcRtmp", ""}});
    EXPECT_THAT(takeCalls(), ElementsAre(List{"stopStreaming", List{"7"}}));
}

} // namespace
} // namespace parlobox
