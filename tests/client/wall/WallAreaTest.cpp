/*
 * Seats users in the two grid areas of the wall, discuss for mode 1 and venue for mode 2, and
 * compares the cells with the model's video list and the viewers of each stream. Users arrive by a
 * room snapshot through enter() or by direct calls, and a cell shows only what fits the current
 * layout. Time is advanced before viewers are counted, so that replays have taken effect. The last
 * group picks layouts and checks the requests that go out.
 */
#include "tests/support/wall/WallFixture.h"

namespace parlobox {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Seating : public WallFixture {};

TEST_F(Seating, OnlyWholeSlotsInsideTheGridAreShown) {
    // Layout "4" has the slots 1 to 4, so 0, -2, 2.5 and NaN fall out. 4294967297 is 2^32 + 1 and
    // would turn into slot 1 if cut to 32 bits. Of two users in slot 3 the later one stays.
    enter(ROOM_MODE_1, "4",
          {seated("zero", 0), seated("minus", -2), seated("half", 2.5), seated("none", NaN),
           seated("huge", 4294967297.0), seated("a", 3), seated("b", 3), seated("c", 5), seated("d", 1)});
    EXPECT_EQ(seating(), "d - b -");
    EXPECT_FALSE(discuss.checkExistVideoUser("c"));
    EXPECT_EQ(discuss.getUIVideoListItem(5), nullptr);

    // No new snapshot comes: "c" was kept for slot 5 all along and appears once the layout reaches
    // it.
    model.room().roomLayout = "6";
    discuss.changeVideoLayout();

    EXPECT_EQ(seating(), "d - b - c -");
    EXPECT_EQ(discuss.countVideoUsers(), 3);
}

TEST_F(Seating, AddsAndRemovalsKeepTheListAndTheStreamsInStep) {
    enter(ROOM_MODE_2, "4", {seated("a", 1), seated("b", 2)});
    // The same id in a new object: it must replace the old one in the cell without leaving a
    // second viewer on the stream.
    const UserPtr newA = seated("a", 1);

    venue.addVideoUser(newA);
    venue.addVideoUser(seated("c", 4));
    venue.removeVideoUser("b");
    advance(1s);

    EXPECT_EQ(seating(), "a - - c");
    EXPECT_EQ(idsOf(model.live.videoList), "a c");
    EXPECT_EQ(venue.getVideoUser("a"), newA);
    EXPECT_EQ(viewersOf("weba_v"), 1);
    EXPECT_EQ(viewersOf("webb_v"), 0);
}

TEST_F(Seating, ChangesReachTheCellsCopyAndNotItsOwnersCameras) {
    enter(ROOM_MODE_1, "4", {seated("a", 1), seated("a@_@1", 2)});

    // This concerns the one id only, so the second camera keeps roomAdmin 0, whereas modifyAll()
    // below reaches that camera's cell as well.
    discuss.setLimitManageFlag("a", 0);
    discuss.modifyAll(&User::limitAudioFlag, 1);
    emit streams.streamingSrcChanged("a", "relay");
    emit streams.rePlayVideo("a");
    advance(1s);

    EXPECT_EQ(discuss.getVideoUser("a")->roomAdmin(), 1);
    EXPECT_EQ(discuss.getVideoUser("a@_@1")->roomAdmin(), 0);
    EXPECT_EQ(discuss.getVideoUser("a@_@1")->limitAudioFlag(), 1);
    // The cell works on a copy, so the user in the model's list keeps his 0.
    EXPECT_EQ(model.live.videoList.front()->limitAudioFlag(), 0);
    EXPECT_EQ(viewersOf("streaming_weba_v"), 1);
}

TEST_F(Seating, LeaverTakesHisCamerasAlongAndNobodyElses) {
    // The part before "@_@" must match as a whole. A test for ids that begin with "a" would take
    // "ab@_@0" along.
    enter(ROOM_MODE_2, "6", {seated("a", 1), seated("a@_@0", 2), seated("ab@_@0", 3), seated("a@_@1", 4)});

    wall.userLeft("a");

    EXPECT_EQ(seating(), "- - ab@_@0 - - -");
    EXPECT_EQ(idsOf(model.live.videoList), "ab@_@0");
}

TEST_F(Seating, OwnUserMustPublishOnlyWhileACellShowsHim) {
    // Slot 5 lies outside layout "4": the own user has a seat but no cell, so there is nothing to
    // publish yet.
    enter(ROOM_MODE_1, "4", {seated("7", 5)});
    EXPECT_FALSE(streams.checkNeedPublishMySelf());
    discuss.addVideoUser(seated("7", 2));
    EXPECT_TRUE(streams.checkNeedPublishMySelf());
    discuss.addVideoUser(seated("a", 2));
    EXPECT_FALSE(streams.checkNeedPublishMySelf());
}

TEST_F(Seating, OwnSecondCameraIsSentOnlyWhileItsCellShowsItAndVideoIsAllowed) {
    // The own id is "7". "77@_@1" begins with the same digit but belongs to someone else, so its
    // stream must not be sent.
    enter(ROOM_MODE_1, "4", {seated("7@_@1", 1), seated("77@_@1", 2)});
    EXPECT_THAT(liveStreams(), ElementsAre("web7@_@1_v"));

    model.self().limitVideoFlag = 1;
    EXPECT_THAT(liveStreams(), IsEmpty());
    model.self().limitVideoFlag = 0;
    EXPECT_THAT(liveStreams(), ElementsAre("web7@_@1_v"));

    // Taking over slot 1 removes the camera's cell, and with it the reason to send.
    discuss.addVideoUser(seated("a", 1));
    EXPECT_THAT(liveStreams(), IsEmpty());
}

TEST_F(Seating, SnapshotInAnotherModeAndLeavingStopTheOldWall) {
    enter(ROOM_MODE_1, "4", {seated("a", 1)});
    // The snapshot names another mode, so discuss must empty itself and let go of its stream,
    // while the seat of "7" in venue keeps the capture running.
    enter(ROOM_MODE_2, "4", {seated("b", 1), seated("7", 2)});
    advance(1s);
    EXPECT_EQ(discuss.countVideoUsers(), 0);
    EXPECT_EQ(viewersOf("weba_v"), 0);
    EXPECT_TRUE(media.isCapturing());

    core.stay.end();

    EXPECT_EQ(venue.countVideoUsers(), 0);
    EXPECT_EQ(viewersOf("webb_v"), 0);
    EXPECT_FALSE(media.isCapturing());
}

TEST_F(Seating, MonitoredAttendeePlaysOnlyTheHostAndOnlyOnce) {
    becomeAttendee();
    const UserPtr host = seated("h", 1);
    host->userType = User::USER_TYPE_ISSERVER;
    model.room().roomMode = ROOM_MODE_1;
    // The host is the current server user and also has a seat, which gives two occasions to play
    // him; his stream must still count one viewer.
    model.live.currentServerUser = host;
    enter(ROOM_MODE_1, "4", {host, seated("a", 2)});

    model.room().monitoringFlag = 1;
    discuss.monitorVideos();
    // Seated during monitoring, the own second camera is held back and goes out only after
    // monitoring ends.
    discuss.addVideoUser(seated("7@_@1", 3));
    emit streams.rePlayAllVideo();
    advance(1s);
    EXPECT_EQ(viewersOf("webh_v"), 1);
    EXPECT_EQ(viewersOf("weba_v"), 0);
    EXPECT_TRUE(discuss.selfVideoView.shows("7"));
    EXPECT_THAT(liveStreams(), IsEmpty());

    model.connections.publishVideoConnectOK = true;
    model.room().monitoringFlag = 0;
    discuss.monitorVideos();
    advance(1s);
    EXPECT_EQ(viewersOf("webh_v"), 1);
    EXPECT_EQ(viewersOf("weba_v"), 1);
    EXPECT_THAT(liveStreams(), ElementsAre("web7@_@1_v"));
}

class LayoutPick : public WallFixture {};

TEST_F(LayoutPick, IsSentUnlessItIsTheSameOrTooSmall) {
    struct Case {
        double mode;
        const char* from;
        const char* pick;
        const char* sent;
        const char* refusal;
    };
    // The number of users decides, not the highest slot: six fit into "6" although "f" sits in
    // slot 9, but not into "4" or "2". An empty sent or refusal means that none is expected.
    for (const Case& c : {Case{ROOM_MODE_1, "9", "9", "", ""}, Case{ROOM_MODE_1, "9", "6", "changeLayoutEvent", ""},
                          Case{ROOM_MODE_1, "16", "4", "", "UIRoom_OverVideoUser"},
                          Case{ROOM_MODE_2, "9", "6", "changeVideosLayoutEvent", ""},
                          Case{ROOM_MODE_2, "9", "2", "", "UIVideos_OverVideos"}}) {
        SCOPED_TRACE(testing::Message() << c.mode << ": " << c.from << " to " << c.pick);
        enter(c.mode, c.from,
              {seated("a", 1), seated("b", 2), seated("c", 3), seated("d", 4), seated("e", 5), seated("f", 9)});

        wall.currentArea()->setLayout(c.pick);

        const Object request{
            {"red5Type", c.sent}, {"layout", c.pick}, {"operatorID", "7"}, {"operatorType", "isServer"}};
        EXPECT_EQ(takeSent(), *c.sent ? List{request} : List());
        // Taking the toasts out leaves the next case with its own only.
        EXPECT_EQ(std::exchange(toasts, {}).join(""), core.lang.getString(c.refusal));
        // The pick is only a request; the layout itself stays as it was.
        EXPECT_EQ(wall.currentArea()->layoutKey(), c.from);
    }
}

TEST_F(LayoutPick, FromAnotherModeAsksForTheModeAndOnlyTheVenueDoesNotWait) {
    enter(ROOM_MODE_0, "6", {seated("a", 1)});

    // discuss only asks and leaves the mode alone, while venue below changes the mode and clears
    // the list at once.
    discuss.setLayout("4");
    EXPECT_EQ(model.room().roomMode(), ROOM_MODE_0);
    venue.setLayout("6");
    EXPECT_EQ(model.room().roomMode(), ROOM_MODE_2);
    EXPECT_THAT(model.live.videoList, IsEmpty());
    becomeAttendee();
    // An attendee's pick sends nothing, so just the two requests before it are found.
    discuss.setLayout("9");

    const auto request = [](int mode, const char* layout) {
        return Object{{"red5Type", "changeModeEvent"},
                      {"roomMode", mode},
                      {"layout", layout},
                      {"operatorID", "7"},
                      {"operatorType", "isServer"}};
    };
    EXPECT_EQ(takeSent(), (List{request(1, "4"), request(2, "6")}));
}

} // namespace
} // namespace parlobox
