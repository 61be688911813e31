/*
 * Follows the rotation that puts selected users on the free cells of the wall in turn. The host's
 * side selects, starts and then sends a step at each interval; the other half of the tests feeds
 * in the messages of a rotation and looks at seating, flags and published streams. The rotation
 * begins when the start message comes back, not when it is sent, so tests play the server's answer
 * themselves. Time moves by the clock alone.
 */
#include "tests/support/wall/WallFixture.h"

namespace parlobox {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Rotation : public WallFixture {
protected:
    /// Two of four cells are held, by the host and "f".
    Rotation() {
        // Four cells less the two held ones leave two free, which is why a full step below picks
        // two users.
        enter(ROOM_MODE_1, "4", {seated("7", 1), seated("f", 2)});
        wall.rebuildRows();
        model.room().pollingLength = 10;
        polling.show();
    }

    void click(const char* id) {
        const auto& items = polling.pollingList();
        const auto found = std::ranges::find_if(items, [&](const PollingItem& item) { return item.user->id() == id; });
        // The id must be in the list; otherwise the index passed on would be one past its end.
        polling.selectMe(int(found - items.begin()));
    }

    QString selected() {
        Users users;
        for (const PollingItem& item : polling.pollingList())
            if (item.selectFlag)
                users.push_back(item.user);
        return idsOf(users);
    }

    void startWithEverybody() {
        polling.selectAll();
        polling.startPolling();
        // The start message is taken away so that later readings hold steps alone; the next line
        // then plays the server's answer.
        takeSent();
        receive("startPollingEvent", {{"pollingLength", model.room().pollingLength()}});
    }

    /// The picks of each step that goes out during `span`.
    QStringList stepsDuring(Milliseconds span) {
        clock.advance(span);
        QStringList steps;
        for (const Value& message : takeSent()) {
            Users picks;
            assign(picks, message["users"]);
            steps << idsOf(picks);
        }
        return steps;
    }

    void step(const Users& next) { receive("pollingEvent", {{"users", toValue(next)}}); }

    Polling& polling = wall.polling;
};

TEST_F(Rotation, StartsOnlyWithSomebodyWhoIsNotHeld) {
    click("f");
    polling.startPolling();
    EXPECT_THAT(toasts, ElementsAre(core.lang.getString("UIPollingWin_SelectOneUser")));
    // The host's click on someone already held selects nobody for a rotation, and the refused
    // start also clears the selection.
    EXPECT_EQ(selected(), "");

    click("f");
    click("b");
    polling.setPollingLength(15);
    polling.startPolling();

    EXPECT_EQ(selected(), "b");
    EXPECT_EQ(takeSent(), (List{Object{{"red5Type", "startPollingEvent"}, {"pollingLength", 15}, {"users", nullptr}}}));
    // No answer from the server has come in, so no step goes out.
    EXPECT_THAT(stepsDuring(1s), IsEmpty());
}

TEST_F(Rotation, GoesRoundAtItsIntervalWithoutWrappingInsideAStep) {
    startWithEverybody();

    EXPECT_THAT(stepsDuring(500ms), ElementsAre("a b"));
    EXPECT_THAT(stepsDuring(9500ms), IsEmpty());
    // The steps fall at 0.5s, 10.5s, 20.5s and 30.5s. With five users the third has e alone; its
    // second cell is not filled with a from the next round.
    EXPECT_THAT(stepsDuring(20500ms), ElementsAre("c d", "e", "a b"));
}

TEST_F(Rotation, PassesOverThoseOnShowAndWaitsForAFreeCell) {
    startWithEverybody();
    discuss.addVideoUser(seated("a", 3));
    discuss.addVideoUser(seated("x", 4));
    // With a and x seated all four cells are held, so the steps are skipped until one comes free.
    EXPECT_THAT(stepsDuring(10s), IsEmpty());

    discuss.changePollingTime("x", "123");

    // One cell is open to the rotation now, so each step has one pick, and a is passed over as
    // already on show.
    EXPECT_THAT(stepsDuring(20s), ElementsAre("b", "c"));
}

TEST_F(Rotation, ShorterIntervalTakesEffectAtOnce) {
    polling.setPollingLength(60);
    startWithEverybody();
    stepsDuring(20s);

    polling.setPollingLength(10);

    // The last step was at 0.5s, so at 20s a 10s interval has long run out. The next step follows
    // within a second, not at 60.5s.
    EXPECT_THAT(stepsDuring(500ms), IsEmpty());
    EXPECT_THAT(stepsDuring(500ms), ElementsAre("c d"));
}

TEST_F(Rotation, ListBegunDuringARotationPutsThePickedLast) {
    startWithEverybody();
    polling.deselectAll();
    for (const char* id : {"c", "a", "d", "b", "d"})
        click(id);
    // The second click on d takes it out again, and the list keeps the users' order, not that of
    // the clicks.
    EXPECT_EQ(idsOf(polling.tmpPollingList()), "a b c");

    stepsDuring(500ms);

    // The step has picked a and b, so they move behind c, who is still waiting.
    EXPECT_EQ(idsOf(polling.tmpPollingList()), "c a b");
}

TEST_F(Rotation, FollowsLeavesAndBansWhileTheWindowIsClosed) {
    startWithEverybody();
    polling.close();

    wall.userLeft("a");
    wall.userJoined(makeUser("aa"));
    model.live.userList.update("b", [](User& row) { row.limitVideoFlag = 1; });
    clock.advance(500ms);

    const Value picks = takeSent().at(0)["users"];
    // A has left, so b comes first, with the ban set after the selection: the step sends the
    // current record. The newcomer aa is not selected by himself.
    EXPECT_EQ(picks.items().at(0)["id"], Value("b"));
    EXPECT_EQ(picks.items().at(0)["limitVideoFlag"], Value(1));
    polling.show();
    EXPECT_EQ(selected(), "b c d e");
}

TEST_F(Rotation, StopForgetsTheListAndTheCursor) {
    startWithEverybody();
    stepsDuring(500ms);

    polling.endPolling();
    EXPECT_EQ(takeSent().at(0)["red5Type"], Value("endPollingEvent"));
    EXPECT_EQ(selected(), "");
    receive("endPollingEvent");
    stepsDuring(500ms);
    startWithEverybody();

    // A kept cursor would have gone on with "c d".
    EXPECT_THAT(stepsDuring(500ms), ElementsAre("a b"));
}

TEST_F(Rotation, UserWhoMovesToALowerSlotStaysOnTheWall) {
    step({seated("7", 1), seated("f", 2), seated("a", 3, "1"), seated("b", 4, "1")});
    const UserPtr kept = discuss.getVideoUser("f");

    // B moves from slot 4 to 3, a is gone, and c's slot 5 lies outside the four cells.
    step({seated("7", 1), seated("f", 2, "9"), seated("b", 3, "2"), seated("c", 5, "2")});

    EXPECT_EQ(seating(), "7 f b -");
    EXPECT_EQ(idsOf(model.live.videoList), "7 f b");
    EXPECT_EQ(discuss.getVideoUser("f"), kept);
    EXPECT_EQ(model.live.userList.find("a")->videoFlag(), 0);
    EXPECT_EQ(model.live.userList.find("b")->pollingTime(), "2");
    // F was seated without the rotation, so the "9" in the message does not change his time, and
    // his user object stays the same.
    EXPECT_EQ(model.live.userList.find("f")->pollingTime(), "0");
}

TEST_F(Rotation, OwnUserPublishesOnlyDuringHisTurn) {
    becomeAttendee();
    enter(ROOM_MODE_2, "2", {seated("f", 1)});

    step({seated("f", 1), seated("7", 2, "1")});
    EXPECT_THAT(liveStreams(), ElementsAre(OWN_STREAM));
    EXPECT_EQ(model.self().onMic(), 2);
    step({seated("f", 1), seated("a", 2, "2")});
    EXPECT_THAT(liveStreams(), IsEmpty());

    step({seated("f", 1), seated("7", 2, "3")});
    receive("endPollingEvent");

    // The end takes away the own user, whom the rotation had seated, and leaves f, who was there
    // before.
    EXPECT_EQ(seating(), "f -");
    EXPECT_THAT(liveStreams(), IsEmpty());
    EXPECT_EQ(model.self().onMic(), 0);
    EXPECT_THAT(systemLines, ElementsAre(core.lang.getString("PollingHandlerCommand_EndPolling")));
}

// In this mode both messages may clear the room's polling flag, but a's microphone and the own
// stream stay as they were.
TEST_F(Rotation, LateMessagesLeaveTheTrainModeAlone) {
    enter(ROOM_MODE_0);
    streams.localVideo.publishStream();
    model.live.userList.update("a", [](User& row) { row.onMic = 1; });
    model.room().pollingFlag = 1;

    step({seated("b", 1, "1")});
    receive("endPollingEvent");

    EXPECT_EQ(model.room().pollingFlag(), 0);
    EXPECT_EQ(model.live.userList.find("a")->onMic(), 1);
    EXPECT_THAT(liveStreams(), ElementsAre(OWN_STREAM));
}

} // namespace
} // namespace parlobox
