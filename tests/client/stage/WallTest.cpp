/*
 * Tests who gets which cell when the host puts users up, takes them down, polls them or picks them
 * from a list, and when users go up by themselves. Each test enters a seeded room, lets the delays
 * run out, acts through one client and compares the seating string, often as another client sees
 * it. EXPECT_AGREED then checks all clients and the server's streams against each other. The
 * manager actions need a participant who joined as "host".
 */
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

    // The first cell becomes empty and the others do not move up.
    takeOffWall(ann);
    EXPECT_EQ(seating(bob), "- bob carol - - -");
    EXPECT_FALSE(ann.streams.localVideo.isPublishing());
    EXPECT_EQ(ann.self().onMic(), 0);
    EXPECT_AGREED();

    // Bob is shown already, so this changes nothing. The host then takes the lowest free cell, the
    // first one, which Ann left.
    putOnWall(bob);
    putOnWall(host());
    // The host's account is "host", but seating uses the name in the user list, hence "helen".
    EXPECT_EQ(seating(carol), "helen bob carol - - -");
    EXPECT_EQ(host().self().onMic(), 2);
    EXPECT_AGREED();
}

TEST_F(OnTheWall, HoldFillsTheVenueWallUpToItsLayout) {
    // This room's wall has nine cells. Ten users are put up in order, so Jack, the tenth, is
    // refused with a toast that names the limit.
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
    // The picker takes a row index. The iterator is read again after the pick, so the row list
    // must not be rebuilt in between.
    picker.pick(int(jack - picker.items().begin()));
    wait();
    EXPECT_FALSE(jack->selectFlag);
    EXPECT_EQ(picker.markedCount(), 9);
    picker.close();

    // Erin leaves the fifth cell. It is now the only free one, so Jack lands there and not at the
    // end.
    takeOffWall(*users[4]);
    putOnWall(*users[9]);
    EXPECT_EQ(seating(*users[0]), "ann bob carol dave jack frank grace hugo iris");
    EXPECT_AGREED();
}

/// The position of this user's row, or -1.
int rowOf(const std::vector<PollingItem>& rows, Participant& who) {
    const auto row = std::ranges::find_if(rows, [&](const PollingItem& item) { return item.user->id() == who.id(); });
    return row == rows.end() ? -1 : int(row - rows.begin());
}

int rowOf(const UserPicker& picker, Participant& who) {
    return rowOf(picker.items(), who);
}

TEST_F(OnTheWall, ThePickerLeavesPolledUsersAloneAndRefusesBeyondTheLayout) {
    Participant& host = join("host", "202");
    std::vector<Participant*> users;
    for (const char* account : {"ann", "bob", "carol", "dave", "erin"})
        users.push_back(&join(account));
    wait();
    // Four cells: Ann and Bob take two, the polled Carol the third and Dave the last, so that Erin
    // meets a full wall.
    host.wall.uiVideoLayoutArea.setLayout("4");
    wait();
    putOnWall(*users[0]);
    putOnWall(*users[1]);

    // Open before the rotation places anybody: its steps reach the rows.
    UserPicker& picker = host.stage.picker;
    picker.show(ROOM_MODE_1);
    Polling& polling = host.wall.polling;
    polling.show();
    polling.selectMe(rowOf(polling.pollingList(), *users[2]));
    polling.setPollingLength(10);
    polling.startPolling();
    classroom.advance(10s);
    polling.close();
    ASSERT_EQ(seating(*users[1]), "ann bob carol -");

    ASSERT_EQ(picker.items().size(), 6) << "Everybody is listed, the host too";
    // Only Ann and Bob count as marked. Carol has a cell too, but the rotation gave it to her.
    EXPECT_EQ(picker.markedCount(), 2);

    picker.pick(rowOf(picker, *users[2]));
    wait();
    EXPECT_EQ(seating(host), "ann bob carol -") << "A polled user keeps his turn";
    EXPECT_FALSE(picker.items()[rowOf(picker, *users[2])].selectFlag);

    picker.pick(rowOf(picker, *users[3]));
    wait();
    EXPECT_EQ(seating(host), "ann bob carol dave");
    // Three rows are marked, but the wall is full: the refused row does not stay marked.
    picker.pick(rowOf(picker, *users[4]));
    wait();
    EXPECT_THAT(host.toasts, testing::Contains(host.text("UIUserListWin_OverMaxVideos", "4")));
    EXPECT_FALSE(picker.items()[rowOf(picker, *users[4])].selectFlag);
    // Ann, Bob and Dave are marked; Carol's polled cell makes the fourth that fills the wall.
    EXPECT_EQ(picker.markedCount(), 3);

    // The end of the polling empties Carol's cell. From then on she can be picked like anybody
    // else, and her row is marked.
    polling.endPolling();
    wait();
    EXPECT_EQ(seating(host), "ann bob - dave");
    picker.pick(rowOf(picker, *users[2]));
    wait();
    EXPECT_EQ(seating(host), "ann bob carol dave");
    EXPECT_EQ(picker.markedCount(), 4);

    // Now the marked rows alone fill the layout.
    host.toasts.clear();
    // There is no wait before the check, so the refusal must come at once. ElementsAre wants
    // exactly one toast, which is why the earlier ones were cleared.
    picker.pick(rowOf(picker, *users[4]));
    EXPECT_THAT(host.toasts, testing::ElementsAre(host.text("UIUserListWin_OverMaxVideos", "4")));
    EXPECT_FALSE(picker.items()[rowOf(picker, *users[4])].selectFlag);
    EXPECT_AGREED();
}

TEST_F(OnTheWall, TheTrainPickerListsOrdinaryUsersOnly) {
    Participant& host = join("host", "102");
    Participant& ann = join("ann");
    wait();
    UserPicker& picker = host.stage.picker;
    picker.show(ROOM_MODE_0);
    // The host is in the room but not in the list, unlike in ROOM_MODE_1, where the picker shows
    // him too.
    ASSERT_EQ(picker.items().size(), 1);
    EXPECT_EQ(picker.items()[0].user->id(), ann.id());

    Participant& bob = join("bob");
    wait();
    ASSERT_EQ(picker.items().size(), 2) << "A joiner is added while it is open";
    // In this mode a pick gives the user the mic, and only his row is marked.
    picker.pick(rowOf(picker, bob));
    wait();
    EXPECT_TRUE(hasID(host.model().live.currentMicUser(), bob.id()));
    EXPECT_TRUE(picker.items()[rowOf(picker, bob)].selectFlag);
    EXPECT_FALSE(picker.items()[rowOf(picker, ann)].selectFlag);

    // The row must go as soon as the user leaves; nothing waits here.
    leave(ann);
    EXPECT_EQ(picker.items().size(), 1);
    changeMode(ROOM_MODE_1);
    EXPECT_FALSE(picker.isOpen()) << "A change of mode closes it";
}

// The parameter is the room to enter. It also decides which button a user presses for himself: the
// mic button in "201", the venue button otherwise.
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
    // The empty wall is kept as a string so that the test works for any number of cells. With "- -
    // - -", mid(1) is " - - -" and gives "ann - - -"; mid(3) is " - -" and gives "ann bob - -".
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

    // The same button takes Ann down again. Bob stays in the second cell.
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

    // The ban arrives as a server event, not through a host action. It must reach the record
    // behind the wall's cell and the one in the user list, on every client.
    classroom.inject("limitVideoEvent", {{"userID", ann.id()}, {"limit", 1}, {"operatorType", "isServer"}});
    wait();
    for (Participant* viewer : {&host, &ann, &bob}) {
        EXPECT_EQ(viewer->wall.shownUser(ann.id())->limitVideoFlag(), 1);
        EXPECT_EQ(viewer->model().live.userList.find(ann.id())->limitVideoFlag(), 1);
    }
    EXPECT_EQ(ann.self().limitVideoFlag(), 1);
    EXPECT_TRUE(ann.streams.localVideo.isPublishing()) << "The sound goes on";
    EXPECT_AGREED();

    // A ban for all sets the flag on the room and also on each user checked here, the host
    // included.
    classroom.inject("limitAllAudioEvent", {{"limit", 1}, {"operatorType", "isServer"}});
    wait();
    EXPECT_EQ(host.self().limitAudioFlag(), 1);
    EXPECT_EQ(bob.wall.shownUser(host.id())->limitAudioFlag(), 1);
    EXPECT_EQ(bob.model().room().limitAllAudioFlag(), 1);
    EXPECT_AGREED();
}

} // namespace
} // namespace parlobox
