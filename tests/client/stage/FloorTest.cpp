/*
 * Plays out who holds the speaking floor, in a room where it passes on by itself and in one where
 * a manager gives it. The tests act on one client and read the outcome on others as well, through
 * seating() and onMic(): 0 is neither speaking nor waiting, 1 is in the queue, 2 has the floor.
 * The order of asking matters, so the presses are separated by wait().
 */
#include "StageRoom.h"
#include "client/stage/Stage.h"
#include "client/streams/Streams.h"

namespace parlobox {
namespace {

class Floor : public StageRoom {
protected:
    /// In the room with the automatic mic: ann takes the free floor, and bob queues behind her.
    std::pair<Participant&, Participant&> annSpeaksAndBobWaits() {
        join("host", "101");
        Participant& ann = join("ann");
        Participant& bob = join("bob");
        wait();
        ann.stage.pressMicButton();
        wait();
        bob.stage.pressMicButton();
        wait();
        // The pair holds references, so callers that unpack it with const auto still act on the
        // participants themselves.
        return {ann, bob};
    }
};

TEST_F(Floor, QueuedUsersTakeAFreeFloorInTurnWithTheAutomaticMic) {
    Participant& host = join("host", "101");
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    wait();
    EXPECT_EQ(seating(ann), "helen -");
    EXPECT_AGREED();

    ann.stage.pressMicButton();
    wait();
    EXPECT_EQ(seating(bob), "helen ann");
    EXPECT_AGREED();

    bob.stage.pressMicButton();
    wait();
    EXPECT_EQ(bob.self().onMic(), 1);
    EXPECT_EQ(host.model().live.userList.find(bob.id())->onMic(), 1);
    EXPECT_EQ(seating(host), "helen ann");

    // Giving up the floor hands it to the next in line.
    ann.stage.pressMicButton();
    // The same button that took the floor gives it up; Bob, waiting with onMic 1, moves into the
    // cell without pressing again.
    wait();
    EXPECT_EQ(seating(ann), "helen bob");
    EXPECT_EQ(ann.self().onMic(), 0);
    EXPECT_AGREED();
}

TEST_F(Floor, OnlyAManagerGivesTheFloorWithoutTheAutomaticMic) {
    Participant& host = join("host", "102");
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    wait();

    ann.stage.pressMicButton();
    wait();
    // Though the floor is free, the press only queues Ann and shows her request on the host's
    // client.
    EXPECT_EQ(ann.self().onMic(), 1);
    EXPECT_EQ(seating(bob), "helen -");
    EXPECT_THAT(host.systemLines, testing::Contains(host.text("QueueMicHandlerCommand_ApplySpeech", "Ann")));

    giveFloor(ann);
    EXPECT_EQ(seating(bob), "helen ann");
    EXPECT_AGREED();

    // The replaced speaker's camera goes off with his tile.
    giveFloor(bob);
    EXPECT_EQ(seating(ann), "helen bob");
    // Ann falls to 0 and not to 1: being replaced does not put her back in the queue.
    EXPECT_EQ(ann.self().onMic(), 0);
    EXPECT_FALSE(ann.streams.localVideo.isPublishing());
    EXPECT_AGREED();

    host.stage.floor.downMic(bob.id());
    wait();
    EXPECT_EQ(seating(ann), "helen -");
    EXPECT_AGREED();
}

TEST_F(Floor, ASpeakerWhoAsksAgainKeepsTheFloor) {
    const auto [ann, bob] = annSpeaksAndBobWaits();

    // As after a snapshot that names him: his client asks with the record that it was given.
    ann.stage.floor.onMic(toValue(ann.model().live.currentMicUser()));
    wait();
    // Bob is waiting, so a request handled as a new one could have cost Ann the cell or put her
    // behind him.
    EXPECT_EQ(seating(bob), "helen ann");
    EXPECT_EQ(ann.self().onMic(), 2);
    EXPECT_EQ(bob.self().onMic(), 1);
    EXPECT_AGREED();
}

TEST_F(Floor, TheFloorPassesOnWhenTheSpeakersConnectionDrops) {
    const auto [ann, bob] = annSpeaksAndBobWaits();

    classroom.server.dropChat(ann.id());
    classroom.advance(40s);
    EXPECT_EQ(seating(ann), "helen bob");
    EXPECT_EQ(ann.self().onMic(), 0);
    EXPECT_FALSE(ann.streams.localVideo.isPublishing());
    EXPECT_AGREED();
}

TEST_F(Floor, TheNextInLineTakesTheFloorWhenTheAutomaticMicComesOn) {
    join("host", "102");
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    wait();
    // Bob asks before Ann although he joined after her, which shows that the queue goes by the
    // order of asking.
    bob.stage.pressMicButton();
    wait();
    ann.stage.pressMicButton();
    wait();
    EXPECT_EQ(seating(ann), "helen -");

    classroom.inject("autoMicEvent", {{"autoMic", 1}});
    wait();
    EXPECT_EQ(seating(ann), "helen bob");
    EXPECT_EQ(ann.self().onMic(), 1);
    EXPECT_AGREED();
}

} // namespace
} // namespace parlobox
