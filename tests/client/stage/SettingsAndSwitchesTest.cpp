/*
 * Feeds clients with injected events, such as remote settings, a whole wall, a drag or a listening
 * limit, and checks what the receivers make of them. Where the effect has to spread between
 * clients, wait() follows the injection; a change inside one client is read straight away. The
 * last test watches a countdown instead and shows that the end of the stay stops it.
 */
#include "StageRoom.h"
#include "client/session/Session.h"
#include "client/stage/Stage.h"
#include "client/streams/Streams.h"
#include "client/wall/Wall.h"

namespace parlobox {
namespace {

class FromAfar : public StageRoom {
protected:
    void setRemotely(Participant& target, const QString& code, const QString& value) {
        classroom.inject("remoteSettingEvent",
                         {{"userID", target.id()}, {"settingCode", code}, {"settingValue", value}});
    }
};

TEST_F(FromAfar, ASettingThatIsNoNumberOrOutOfRangeIsIgnored) {
    join("host", "202");
    Participant& ann = join("ann");
    wait();
    Settings& settings = ann.model().settings;
    const double volume = settings.soundVolume();
    const int micIndex = settings.micIndex();

    setRemotely(ann, "soundVolume", "loud");
    setRemotely(ann, "micChange", "99");
    EXPECT_EQ(settings.soundVolume(), volume);
    EXPECT_EQ(settings.micIndex(), micIndex);

    // The valid value comes last to show that such events do arrive, so the two before it were
    // refused and not lost.
    setRemotely(ann, "soundVolume", "0.25");
    EXPECT_EQ(settings.soundVolume(), 0.25);
}

TEST_F(FromAfar, ARemoteSwitchTurnsTheCameraOffOnlyForItsTarget) {
    join("host", "202");
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    wait();
    putOnWall(ann);
    putOnWall(bob);

    setRemotely(ann, "pVideoChange", "false");
    wait();
    // The flag runs opposite to the setting: "false" puts publishVideoFlag at 1, which means that
    // the camera is off.
    EXPECT_EQ(ann.self().publishVideoFlag(), 1);
    EXPECT_EQ(bob.self().publishVideoFlag(), 0);
    EXPECT_EQ(bob.wall.shownUser(ann.id())->publishVideoFlag(), 1) << "Announced to the others";
    EXPECT_AGREED();
}

TEST_F(FromAfar, TheBufferLineShowsTenthsAsTheyAre) {
    Participant& ann = join("ann", "101");
    // The event counts in tenths, so 3 appears as 0.3.
    classroom.inject("bufferEvent", {{"bufferTime", 3}, {"operatorType", "isServer"}});
    EXPECT_THAT(ann.systemLines, testing::Contains(ann.text("BufferHandlerCommand_SetBufferTime",
                                                            ann.core.getOperatorTitle("isServer"), "0.3")));
}

TEST_F(FromAfar, AUserOverwrittenInHisCellByAWholeWallStopsPublishing) {
    join("host", "202");
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    wait();
    putOnWall(ann);
    EXPECT_TRUE(ann.streams.localVideo.isPublishing());

    // Bob's own record is reused with Ann's cell, number 1, written in. The list holds him alone,
    // so Ann is pushed out without an order that names her.
    Object bobInAnnsCell = toValue(bob.self()).object();
    bobInAnnsCell.set("videoIndex", 1).set("pollingTime", "0");
    classroom.inject("hugVideosEvent", {{"users", List{bobInAnnsCell}}});
    wait();
    EXPECT_EQ(seating(ann), "bob - - - - -");
    EXPECT_FALSE(ann.streams.localVideo.isPublishing());
    EXPECT_EQ(ann.self().onMic(), 0);
    EXPECT_AGREED();
}

TEST_F(FromAfar, ADragSwapsTwoCellsOnEveryClient) {
    join("host", "202");
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    Participant& carol = join("carol");
    wait();
    for (Participant* each : {&ann, &bob, &carol})
        putOnWall(*each);

    // Ann, Bob and Carol hold cells 1, 2 and 3. Dragging Carol onto Ann trades 3 and 1 and leaves
    // Bob in 2.
    classroom.inject("dragVideoEvent", {{"dragUser", toValue(carol.wall.shownUser(carol.id()))},
                                        {"targetUser", toValue(carol.wall.shownUser(ann.id()))}});
    wait();
    EXPECT_EQ(seating(bob), "carol bob ann - - -");
    EXPECT_AGREED();
}

TEST_F(FromAfar, AVisitorsCountdownEndsWithHisStay) {
    join("host", "101");
    Participant& visitor = classroom.launch();
    visitor.session.loginForm.roomID = "101";
    visitor.session.loginForm.account = "Guest";
    visitor.session.loginForm.loginAsVisitor();
    classroom.settle();
    ASSERT_EQ(visitor.self().visitor(), 1);
    QStringList expulsions;
    QObject::connect(&visitor.core.stay, &Stay::expel, [&](const QString& reason) { expulsions << reason; });

    classroom.inject("listenEvent", {{"listenFlag", 1}, {"listenTime", 30}, {"operatorType", "isServer"}});
    EXPECT_TRUE(visitor.stage.listening.isCounting());
    classroom.advance(10s);
    // listenTime() gives what is left: 30 - 10 = 20.
    EXPECT_EQ(visitor.stage.listening.listenTime(), 20);

    // Leaving ends the count with the stay.
    visitor.core.stay.end();
    EXPECT_FALSE(visitor.stage.listening.isCounting());
    // Another 30 s outlasts the 20 s that were left, so a count still running would have raised
    // expel by now.
    classroom.advance(30s);
    EXPECT_THAT(expulsions, testing::IsEmpty());
}

} // namespace
} // namespace parlobox
