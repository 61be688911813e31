#include "client/wall/Wall.h"

#include "StageRoom.h"
#include "client/stage/Stage.h"
#include "client/streams/Streams.h"

namespace parlobox {
namespace {

class OnTheWall : public StageRoom {};

TEST_F(OnTheWall, HugTakesTheLowestFreeCellAndAUserShownKeepsHis) {
    join("host", "202");
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    Participant& carol = join("carol");
    wait();
    EXPECT_EQ(seating(ann), "- - - - - -");
    EXPECT_AGREED();

    for (Participant* each : {&ann, &bob, &carol})
        putOnWall(*each);
    EXPECT_EQ(seating(ann), "ann bob carol - - -");
    EXPECT_AGREED();

    takeOffWall(ann);
    EXPECT_EQ(seating(bob), "- bob carol - - -");
    EXPECT_FALSE(ann.streams.localVideo.isPublishing());
    EXPECT_EQ(ann.self().onMic(), 0);
    EXPECT_AGREED();

    putOnWall(bob);
    putOnWall(host());
    EXPECT_EQ(seating(carol), "helen bob carol - - -");
    EXPECT_EQ(host().self().onMic(), 2);
    EXPECT_AGREED();
}

TEST_F(OnTheWall, HoldFillsTheVenueWallUpToItsLayout) {
    join("host", "302");
    std::vector<Participant*> users;
    for (const char* account : {"ann", "bob", "carol", "dave", "erin", "frank", "grace", "hugo", "iris", "jack"})
        users.push_back(&join(account));
    wait();
    for (Participant* each : users)
        putOnWall(*each);

    EXPECT_EQ(seating(*users[0]), "ann bob carol dave erin frank grace hugo iris");
    EXPECT_THAT(host().toasts, testing::Contains(host().text("UIUsersListWin_OverMaxVideos", "9")));
    EXPECT_FALSE(users[9]->streams.localVideo.isPublishing());
    EXPECT_AGREED();

    // From the picker, the refused row does not stay marked.
    UserPicker& picker = host().stage.picker;
    picker.show(ROOM_MODE_2);
    const auto jack = std::ranges::find_if(picker.items(),
                                           [&](const PollingItem& item) { return item.user->id() == users[9]->id(); });
    ASSERT_NE(jack, picker.items().end());
    picker.pick(int(jack - picker.items().begin()));
    wait();
    EXPECT_FALSE(jack->selectFlag);
    EXPECT_EQ(picker.markedCount(), 9);
    picker.close();

    takeOffWall(*users[4]);
    putOnWall(*users[9]);
    EXPECT_EQ(seating(*users[0]), "ann bob carol dave jack frank grace hugo iris");
    EXPECT_AGREED();
}

class ByThemselves : public StageRoom, public testing::WithParamInterface<const char*> {
protected:
    void press(Participant& participant) {
        if (QString(GetParam()) == "201")
            participant.stage.pressMicButton();
        else
            participant.stage.pressVenueButton();
    }
};

TEST_P(ByThemselves, UsersGoUpAndDownWithTheAutomaticMic) {
    Participant& ann = join("ann", GetParam());
    Participant& bob = join("bob");
    wait();
    const QString empty = seating(bob);

    press(ann);
    wait();
    EXPECT_EQ(seating(bob), "ann" + empty.mid(1));
    EXPECT_TRUE(ann.streams.localVideo.isPublishing());
    EXPECT_EQ(ann.self().onMic(), 2);
    EXPECT_AGREED();

    press(bob);
    wait();
    EXPECT_EQ(seating(ann), "ann bob" + empty.mid(3));

    press(ann);
    wait();
    EXPECT_EQ(seating(bob), "- bob" + empty.mid(3));
    EXPECT_FALSE(ann.streams.localVideo.isPublishing());
    EXPECT_AGREED();
}

INSTANTIATE_TEST_SUITE_P(DiscussAndVenue, ByThemselves, testing::Values("201", "301"));

TEST_F(OnTheWall, ABannedCameraStaysOffAndAllBansReachTheHostToo) {
    Participant& host = join("host", "202");
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    wait();
    putOnWall(ann);
    putOnWall(host);

    classroom.inject("limitVideoEvent", {{"userID", ann.id()}, {"limit", 1}, {"operatorType", "isServer"}});
    wait();
    for (Participant* viewer : {&host, &ann, &bob}) {
        EXPECT_EQ(viewer->wall.shownUser(ann.id())->limitVideoFlag(), 1);
        EXPECT_EQ(viewer->model().live.userList.find(ann.id())->limitVideoFlag(), 1);
    }
    EXPECT_EQ(ann.self().limitVideoFlag(), 1);
    EXPECT_TRUE(ann.streams.localVideo.isPublishing()) << "The sound goes on";
    EXPECT_AGREED();

    classroom.inject("limitAllAudioEvent", {{"limit", 1}, {"operatorType", "isServer"}});
    wait();
    EXPECT_EQ(host.self().limitAudioFlag(), 1);
    EXPECT_EQ(bob.wall.shownUser(host.id())->limitAudioFlag(), 1);
    EXPECT_EQ(bob.model().room().limitAllAudioFlag(), 1);
    EXPECT_AGREED();
}

} // namespace
} // namespace parlobox
