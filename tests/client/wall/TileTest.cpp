/*
 * Drives the video tiles of the wall through a fixture and reads back what they show, what is
 * captured and which messages go out. The first group works on the tiles of the host and the
 * speaker, the second on the numbered cells of a grid. A test changes the model, emits a signal of
 * the streams or calls the wall directly, and all of this acts on one shared state, so later steps
 * build on earlier ones. Where messages are counted, takeSent() first clears away those of the
 * setup.
 */
#include "platform/net/NetStream.h"
#include "tests/support/wall/WallFixture.h"

namespace parlobox {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Train : public WallFixture {
protected:
    UserPtr hostJoins() {
        const UserPtr host = makeUser("h");
        host->userType = User::USER_TYPE_ISSERVER;
        // The assignment alone brings the host onto his tile; no call to the wall has to follow.
        model.live.currentServerUser = host;
        return host;
    }
};

TEST_F(Train, HostSeesHimselfFromHisEntryToHisLeave) {
    EXPECT_FALSE(media.isCapturing());

    enter(ROOM_MODE_0);
    EXPECT_TRUE(wall.serverVideoView.shows("7"));
    EXPECT_TRUE(media.isCapturing());

    // A grid in which the own user has no seat stops the capture, and a request to replay
    // everything must not start it again.
    enter(ROOM_MODE_1, "4");
    emit streams.rePlayAllVideo();
    EXPECT_FALSE(media.isCapturing());

    enter(ROOM_MODE_0);
    EXPECT_TRUE(media.isCapturing());
    core.stay.end();
    EXPECT_FALSE(media.isCapturing());
}

TEST_F(Train, OnlyTheHostIsBuffered) {
    becomeAttendee();
    // One setting serves both streams opened below: the host's takes the 30, the speaker's stays
    // under 1.
    model.live.bufferTime = 30;
    hostJoins();
    model.live.currentMicUser = makeUser("a");

    EXPECT_EQ(wall.serverVideoView.minVideo.inStream()->bufferTime(), 30);
    EXPECT_LT(wall.micVideoView.minVideo.inStream()->bufferTime(), 1);
}

TEST_F(Train, OnlyTheSharersTileGivesWay) {
    becomeAttendee();
    const UserPtr host = hostJoins();
    model.live.currentMicUser = makeUser("a");
    // The second round starts with the first sharer and his raised flag still in place, so
    // handwriting must take the host's picture away on its own account.
    for (const auto& [sharer, flag] : {std::pair{&LiveRoom::currentShareScreenUser, &Room::ssVideoFlag},
                                       std::pair{&LiveRoom::currentServerHandwrite, &Room::hwVideoFlag}}) {
        model.live.*sharer = host;
        // Stopping first makes sure that the streams found below are the work of the replay and
        // not left from before.
        wall.stopTiles();
        wall.replayCurrentMode();
        EXPECT_EQ(wall.serverVideoView.minVideo.inStream(), nullptr);
        EXPECT_NE(wall.micVideoView.minVideo.inStream(), nullptr);

        model.room().*flag = 1;
        wall.replayCurrentMode();
        EXPECT_NE(wall.serverVideoView.minVideo.inStream(), nullptr);
    }
}

TEST_F(Train, MutingOutlastsAReplayButNotTheSpeaker) {
    const VideoView& view = wall.micVideoView.minVideo;
    model.live.currentMicUser = makeUser("a");
    // The double click mutes and setVideo(false) hides the picture. Both must survive the replay
    // of "a" and both must be undone when "b" takes over.
    wall.micVideoView.doubleClickVideo();
    wall.micVideoView.setVideo(false);
    emit streams.rePlayVideo("a");
    advance(1s);
    EXPECT_EQ(view.soundValue(), 0);
    EXPECT_FALSE(view.showVideo);

    model.live.currentMicUser = makeUser("b");
    advance(1s);

    EXPECT_EQ(view.soundValue(), model.settings.soundVolume());
    EXPECT_TRUE(view.showVideo);
    EXPECT_EQ(viewersOf("weba_v"), 0);
}

TEST_F(Train, SwapIsMirroredOnceAndNotEchoed) {
    core.mirroring.setSynchOperate(true);
    takeSent();

    // Three calls yield one message. A swipe of 0 and a switch to the state already in force send
    // nothing; had either changed the flag, a second message would follow.
    wall.onSwipe(0);
    wall.switchVideo(false);
    wall.onSwipe(-1);
    const List sent = takeSent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["operateCode"], Value("setSwitchVideo"));
    EXPECT_EQ(sent[0]["operateObj"], Value(Object{{"switchVideoFlag", 1}}));

    const auto mirror = [&](const char* code, const Object& operation) {
        receive("synchOperateEvent", {{"operateUserID", "h"}, {"operateCode", code}, {"operateObj", operation}});
    };
    mirror("setSwitchVideo", {{"switchVideoFlag", 0}});
    mirror("setVideoDisplayMode", {{"videosTile", 1}});
    // An operation without videosTile leaves the 1 of the message before it.
    mirror("setVideoDisplayMode", {});
    EXPECT_FALSE(model.live.switchVideoFlag());
    EXPECT_EQ(model.live.videosTile(), 1);
    // Applying a received operation must not send it again, or two mirroring clients would keep
    // answering each other.
    EXPECT_THAT(takeSent(), IsEmpty());
}

class Cells : public WallFixture {
protected:
    // Slots 1 and 2 are taken, 3 and 4 are empty; the tests below count on both kinds.
    Cells() { enter(ROOM_MODE_1, "4", {seated("a", 1), seated("b", 2)}); }

    // Slots count from 1. Only 1 to 4 may be asked for here, since a slot outside the layout gives
    // a null pointer.
    WallCell& cell(int slot) { return *discuss.getUIVideoListItem(slot); }
};

TEST_F(Cells, AudioModeHidesThePicturesUntilItEnds) {
    wall.setBandwidthMode(true);
    EXPECT_FALSE(cell(1).minVideo.showVideo);
    wall.setBandwidthMode(false);
    EXPECT_TRUE(cell(1).minVideo.showVideo);
}

TEST_F(Cells, DoubleClickInvitesOnADesktopAndMutesOnAPhone) {
    int pickers = 0;
    QObject::connect(&discuss, &WallArea::pickerRequested, [&] { ++pickers; });
    const auto doubleClickBoth = [&] {
        cell(1).doubleClickVideo();
        cell(3).doubleClickVideo();
    };

    doubleClickBoth();
    EXPECT_EQ(pickers, 1);
    EXPECT_TRUE(cell(1).isOpenSound());

    model.currentPlatform = PLATFORM_ANDROID;
    doubleClickBoth();
    EXPECT_FALSE(cell(1).isOpenSound());

    model.currentPlatform = PLATFORM_DESKTOP;
    becomeAttendee();
    doubleClickBoth();
    // The count of 1 covers two rounds: neither the phone nor the attendee on a desktop has asked
    // for a picker.
    EXPECT_EQ(pickers, 1);
}

TEST_F(Cells, EnlargedWindowTakesThePictureAndGivesItBack) {
    core.mirroring.setSynchOperate(true);
    takeSent();

    discuss.openVideoWin("a");
    // While the window holds the picture, this call changes nothing: the cell still counts as open
    // and gets its picture back later.
    cell(1).setVideo(false);
    EXPECT_TRUE(cell(1).isOpenVideo());
    EXPECT_FALSE(cell(1).minVideo.showVideo);
    EXPECT_TRUE(cell(1).minVideo.showAudio);
    EXPECT_FALSE(wall.videoWin.vvVideo.showAudio);

    // Opening "b" closes "a" first, hence the order of the mirrored messages below.
    discuss.openVideoWin("b");
    EXPECT_TRUE(cell(1).minVideo.showVideo);

    // The window keeps "b" while he changes seats, so his new cell starts as enlarged and receives
    // the picture on closing.
    discuss.removeVideoUser("b");
    discuss.addVideoUser(seated("b", 4));
    EXPECT_TRUE(cell(4).isZoomVideo());
    wall.videoWin.close();
    // A second close must not be mirrored again.
    wall.videoWin.close();
    EXPECT_TRUE(cell(4).minVideo.showVideo);

    QStringList mirrored;
    for (const Value& message : takeSent())
        mirrored << message["operateCode"].toString() + ' ' + message["operateObj"]["userID"].toString();
    EXPECT_THAT(mirrored,
                ElementsAre("openZoomVideos a", "closeZoomVideos a", "openZoomVideos b", "closeZoomVideos b"));
}

TEST_F(Cells, EnlargingIsRefusedWithAReason) {
    // Three attempts give two lines: sharing is the first reason, the bandwidth mode goes before
    // it once set, and on iOS the refusal is silent.
    model.live.currentShareScreenUser = makeUser("c");
    discuss.openVideoWin("a");
    model.live.cbBandwidthMode = true;
    discuss.openVideoWin("a");
    model.currentPlatform = PLATFORM_IOS;
    discuss.openVideoWin("a");

    EXPECT_EQ(wall.videoWin.user(), nullptr);
    EXPECT_THAT(systemLines, ElementsAre(core.lang.getString("Public_ShareScreenNotZoomVideo"),
                                         core.lang.getString("Public_BandwidthNotZoomVideo")));
}

TEST_F(Cells, EnlargedWindowFitsALowRoom) {
    // Below 480 the height is the room's less 50, at 4:3: 470 gives 420 and a width of 560, while
    // 479.5 gives 429.5, cut to 429, and 572. At 480 the size is 640 by 480.
    for (const auto& [roomHeight, size] :
         {std::pair{470.0, QSize(560, 420)}, {479.5, QSize(572, 429)}, {480.0, QSize(640, 480)}}) {
        model.metrics.roomHeight = roomHeight;
        EXPECT_EQ(wall.videoWin.normalSize(), size);
    }
}

} // namespace
} // namespace parlobox
