/*
 * Exercises how a video view starts, hides, mutes, zooms and ends the playing of one user's
 * stream. A publication on the relay stands under that user's stream name; a test sets room or
 * user state, calls playVideo and moves the time past the start delay. The outcome is read from
 * the packets that reach the view's stream, from the viewers that the relay counts and from the
 * view's own state. A probe made before the delay of a fresh play is over finds no running stream,
 * so the order of these steps matters.
 */
#include "client/streams/VideoView.h"

#include "client/streams/ZoomVideo.h"
#include "platform/media/StreamPlayer.h"
#include "platform/net/NetStream.h"
#include "tests/support/streams/StreamsFixture.h"

namespace parlobox {
namespace {

using Hidden = VideoView::Hidden;

constexpr char ANN[] = "web8_v";

// Members are built from top to bottom, so ann is already made when the constructor body hands her
// to the view. The view is destroyed first, while the publication still stands.
class Viewing : public StreamsFixture {
protected:
    Viewing() { view.user = ann; }

    void playAndWait(VideoView& which) {
        which.playVideo(true);
        // One second is just the delay for a single line; with two lines, which take 3s, this wait
        // would be too short.
        advance(1s);
    }

    /// Has ann send one packet of each medium; returns which arrive, as "a" and "v".
    QString mediaReaching(VideoView& which) {
        QString received;
        // As the connection's context object it ends the connection on return, so the lambda
        // cannot run later on a string that is gone. The view must have a stream by now.
        const QObject listener;
        QObject::connect(which.inStream(), &NetStream::mediaReceived, &listener,
                         [&](const MediaPacket& packet) { received += packet.isVideo() ? 'v' : 'a'; });
        sync();
        // Packets that were already under way have arrived with the first sync and are forgotten
        // here, so the result tells of the two sent below.
        received.clear();
        source->sendMedia({MediaPacket::Type::Audio, 0, QByteArray::fromHex("72d5d5")});
        source->sendMedia({MediaPacket::Type::Video, 0, QByteArray::fromHex("120000")});
        sync();
        return received;
    }

    UserPtr ann = makeUser("8");
    std::unique_ptr<rtmp::Publication> source = relay.publish(ANN);
    VideoView view{streams};
};

TEST_F(Viewing, StartsAfterItsDelayUnderTheUsersStreamName) {
    struct Case {
        const char* lines;
        const char* streamingSrc;
        Milliseconds delay;
        const char* name;
    };
    // Both "null" and an empty source fall back to the room's lines. The second case reuses the
    // first one's name, so its count of 0 before the delay also shows that the earlier play was
    // let go.
    for (const Case& c : {Case{"rtmp://a", "null", 1s, ANN}, Case{"rtmp://a,rtmp://b", "", 3s, ANN},
                          Case{"", "rtmp://studio", 1s, "streaming_web8_v"}}) {
        model.room().rtmptVideo = c.lines;
        ann->streamingSrc = c.streamingSrc;
        view.playVideo(true);
        advance(c.delay - 1ms);
        EXPECT_TRUE(view.loading());
        EXPECT_EQ(viewersOf(c.name), 0);
        advance(1ms);
        EXPECT_EQ(viewersOf(c.name), 1) << c.name;
        EXPECT_FALSE(view.loading());
        EXPECT_EQ(view.player()->volume(), 0.8);
    }
}

TEST_F(Viewing, EveryRuleAgainstThePictureLeavesTheSound) {
    // Puts one rule in force, plays, checks and restores the old value, so that the rules are
    // tried one at a time.
    const auto expectHidden = [&](auto& state, const auto& value, Hidden why) {
        const auto before = state;
        state = value;
        view.showVideo = true;
        playAndWait(view);
        EXPECT_EQ(view.hidden(), why);
        EXPECT_EQ(mediaReaching(view), why == Hidden::No ? "av" : "a");
        state = before;
    };
    LiveRoom& live = model.live;
    expectHidden(ann->limitVideoFlag, 1, Hidden::Banned);
    expectHidden(ann->publishVideoFlag, 1, Hidden::CameraOff);
    expectHidden(live.cbBandwidthMode, true, Hidden::SoundOnly);
    expectHidden(streams.limitRoomVideoFlag, "true", Hidden::SoundOnly);
    // Screen sharing reads ssVideoFlag, both handwriting cases read hwVideoFlag. With 1 the
    // cameras stay although user 9 shares; with 0 only the sound is left.
    for (auto* sharer : {&live.currentShareScreenUser, &live.currentServerHandwrite, &live.currentMicHandwrite}) {
        for (const int keepCameras : {0, 1}) {
            (sharer == &live.currentShareScreenUser ? model.room().ssVideoFlag : model.room().hwVideoFlag) =
                keepCameras;
            expectHidden(*sharer, makeUser("9"), keepCameras ? Hidden::No : Hidden::SoundOnly);
        }
    }
}

TEST_F(Viewing, AWallCellPlaysOnlyInItsModeAndWhileMonitoredOnlyWithTheHost) {
    VideoView cell(streams, VideoView::Type::Videos);
    cell.user = ann;
    // Without the argument playVideo has its stream on return, so no time need pass. A refusal
    // after a success also shows that the earlier stream was dropped.
    const auto plays = [&] {
        cell.playVideo();
        return cell.inStream() != nullptr;
    };
    model.room().roomMode = ROOM_MODE_1;
    EXPECT_FALSE(plays());
    model.room().roomMode = ROOM_MODE_2;
    model.room().monitoringFlag = 1;
    EXPECT_TRUE(plays());
    model.self().userType = User::USER_TYPE_ISUSER;
    EXPECT_FALSE(plays());
    ann->userType = User::USER_TYPE_ISSERVER;
    EXPECT_TRUE(plays());
}

TEST_F(Viewing, UnmutingAfterAMutedReplayBringsTheSoundBack) {
    view.showAudio = false;
    playAndWait(view);
    EXPECT_EQ(mediaReaching(view), "v");
    view.setSoundValue(0.5);
    EXPECT_EQ(mediaReaching(view), "av");
}

TEST_F(Viewing, ThePictureSwitchStopsAndResumesReception) {
    playAndWait(view);
    view.switchVideo(false);
    EXPECT_EQ(mediaReaching(view), "a");
    view.switchVideo(true);
    // Switching off shows at once, while switching on is given the second of a start before the
    // probe.
    advance(1s);
    EXPECT_EQ(mediaReaching(view), "av");
}

TEST_F(Viewing, PlaysAgainWhenThePublisherArrivesOnAServerButNotFromAPeer) {
    for (const char* rtmptVideoType : {"1", "0"}) {
        model.config.rtmptVideoType = rtmptVideoType;
        source.reset();
        playAndWait(view);
        // Past the play's answer, so that the notice tells of a publisher who came later.
        advance(1s);
        source = relay.publish(ANN);
        sync();
        // With "1" the view drops its waiting play and starts anew, so the count is 0 now and 1 a
        // second later. With "0" the waiting play is kept and stays at 1 throughout.
        EXPECT_EQ(viewersOf(ANN), *rtmptVideoType == '1' ? 0 : 1);
        advance(1s);
        EXPECT_EQ(viewersOf(ANN), 1);
    }
}

TEST_F(Viewing, ReadsTheLevelAndCountsBandwidthReports) {
    playAndWait(view);
    source->sendData("@setDataFrame", {"onMetaData", Object{{"micActivityLevel", 21.5}}});
    source->sendData("onMetaData", {nullptr});
    advance(3s);
    // The level is 21.5 without its fraction, and the null metadata that followed has not
    // disturbed it.
    EXPECT_EQ(view.level(), 21);
    EXPECT_EQ(view.activityCount(), 2);

    for (int reports = 1; reports <= 9; ++reports) {
        emit view.inStream()->netStatus(status::info(status::PLAY_INSUFFICIENT_BW));
        // Eight reports leave the tip flag down; the ninth raises it.
        EXPECT_EQ(streams.insufficientBWTipFlag(), reports == 9);
    }
}

TEST_F(Viewing, TheOwnUserComesStraightFromTheCameraUntilTheStayEnds) {
    view.user = makeUser("7");
    playAndWait(view);
    ASSERT_TRUE(waitUntil([&] { return view.picture().hasFrame(); }));
    EXPECT_EQ(viewersOf(OWN_STREAM), 0);

    view.playVideo();
    EXPECT_TRUE(view.picture().hasFrame());
    core.stay.end();
    EXPECT_FALSE(view.picture().hasFrame());
    EXPECT_FALSE(media.isCapturing());
}

// The start is still pending when the connection closes. Once its second is up it must make no
// stream, yet still end the loading state.
TEST_F(Viewing, NothingIsPlayedOnAConnectionThatDroppedDuringTheDelay) {
    view.playVideo(true);
    connection.close();
    clock.advance(1s);
    EXPECT_EQ(view.inStream(), nullptr);
    EXPECT_FALSE(view.loading());
}

// The picture covers the view and is centred, so what sticks out is cut off evenly. A view of 400
// by 200 needs a height of 300 for its width; the 100 too many give a top of -50.
TEST(VideoArea, FillsTheViewAtFourToThree) {
    EXPECT_EQ(VideoView::videoArea({400, 300}), QRect(0, 0, 400, 300));
    EXPECT_EQ(VideoView::videoArea({400, 200}), QRect(0, -50, 400, 300));
    EXPECT_EQ(VideoView::videoArea({300, 300}), QRect(-50, 0, 400, 300));
}

TEST_F(Viewing, TheZoomViewPlaysInPlaceOfItsSourceAndGivesTheUserBack) {
    ZoomVideo& zoom = streams.zoom();
    core.mirroring.setSynchOperate(true);
    playAndWait(view);
    takeCalls();
    model.live.cbBandwidthMode = true;
    view.openZoomVideo(ZoomVideo::MAX, true);
    EXPECT_FALSE(zoom.shows("8"));
    model.live.cbBandwidthMode = false;

    view.openZoomVideo(ZoomVideo::MAX, false);
    // Opening the same zoom twice must send one call to the others, which the size check below
    // counts.
    view.openZoomVideo(ZoomVideo::MAX, false);
    playAndWait(view);
    // Still one viewer, although the source was told to play too: the zoom view holds the stream
    // in its place, and takes the picture without the sound.
    EXPECT_EQ(viewersOf(ANN), 1);
    EXPECT_EQ(mediaReaching(zoom.winVideoView), "v");
    const List calls = takeCalls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].items()[1].items()[0]["operateObj"], Value(Object{{"userID", "8"}, {"winSize", "max"}}));

    zoom.closeZoomVideoView();
    advance(1s);
    EXPECT_EQ(viewersOf(ANN), 1);
    EXPECT_NE(view.inStream(), nullptr);
    EXPECT_TRUE(view.buttonEnable());
}

TEST_F(Viewing, TheZoomViewClosesWhenItsSourceLosesTheUser) {
    auto cell = std::make_unique<VideoView>(streams);
    // The change that destroys the cell has to stay last, because every round begins by using the
    // cell.
    const std::function<void()> changes[] = {[&] { cell->stopVideo(); },
                                             [&] {
                                                 cell->user = makeUser("9");
                                                 cell->playVideo(true);
                                             },
                                             [&] { cell.reset(); }};
    for (const auto& change : changes) {
        cell->user = ann;
        cell->openZoomVideo(ZoomVideo::MIDDLE, true);
        ASSERT_TRUE(streams.zoom().shows("8"));
        change();
        advance(1s);
        EXPECT_EQ(streams.zoom().zoomSize(), ZoomVideo::CLOSED);
        EXPECT_EQ(viewersOf(ANN), 0);
    }
}

} // namespace
} // namespace parlobox
