/*
 * Runs whole clients against a development server to check how shared screens and handwriting
 * boards appear, play and end for the sharer and for the others. The tests inject the events a
 * sharing client would cause, move the classroom's clock past the start delays, and then compare
 * panels, view streams and the server's viewer counts. Most tests first let ten seconds pass after
 * joining, so that cameras and connections are at rest before a share begins. Snapshots and the
 * mirrored scale go the other way, from a client's call to the server and the other clients.
 */
#include "client/sharing/Sharing.h"

#include "client/library/Library.h"
#include "client/streams/Streams.h"
#include "client/wall/Wall.h"
#include "devserver/features/SharedFiles.h"
#include "platform/media/StreamPlayer.h"
#include "platform/net/NetStream.h"
#include "tests/support/classroom/Classroom.h"

namespace parlobox {
namespace {

using testing::Contains;

/// A Train room whose host and speaker share from clients of another kind; the server stands in with generated
/// streams.
class Sharing : public ClassroomTest {
protected:
    // Chosen before anyone joins; the helpers below look up records in the same room, so the two
    // numbers must stay equal.
    Sharing() { classroom.roomID = "102"; }

    // Read afresh at each call, so an event carries the user as the server knows him at that
    // moment.
    Value recordOf(Participant& participant) { return classroom.server.room("102").userRecord(participant.id()); }

    // An open of 1 starts the share and 0 ends it. Only the event is sent: the sharer's client is
    // not asked to capture anything.
    void shareScreen(Participant& sharer, int open) {
        classroom.inject("screenCapEvent", {{"user", recordOf(sharer)}, {"openScreenCap", open}});
    }
    void shareBoard(Participant& owner, int open) {
        classroom.inject("handwriteEvent", {{"user", recordOf(owner)}, {"openHandwrite", open}});
    }
    void giveFloor(Participant& speaker) { classroom.inject("onMicUpEvent", {{"user", recordOf(speaker)}}); }

    // Builds the name under which viewers are counted. It has to match what the clients ask for,
    // or a check for zero viewers would pass without proving anything.
    QString streamOf(const char* prefix, Participant& user) {
        return prefix + user.model().config.webName + user.id() + '_' + user.self().videoID();
    }
    // Settles first, so that plays and closes still under way are counted.
    int viewersOf(const QString& name) {
        classroom.settle();
        return classroom.server.service().video.streams()->viewerCount(name);
    }
    // Waits for a decoded frame, since an open stream alone does not prove that anything can be
    // seen.
    static bool showsPicture(StreamView& view) {
        return waitUntil([&] { return view.picture().hasFrame(); });
    }
};

TEST_F(Sharing, TheHostsScreenHidesHisCameraAndIsPlayedFourSecondsLaterUntilItCloses) {
    // With 0 the room gives up the sharer's camera during a screen share; the test with 1 below
    // expects the camera to stay.
    classroom.server.room("102").record.set("ssVideoFlag", 0);
    Participant& host = classroom.join("host");
    Participant& ann = classroom.join("ann");
    classroom.advance(10s);
    // Without a running camera here, the later check that the share closed it would hold for
    // nothing.
    ASSERT_NE(ann.wall.serverVideoView.minVideo.inStream(), nullptr);
    ShareScreenView& view = ann.sharing.uiShareScreen;
    const QString screen = streamOf("ss_", host);

    // The panel, the sharer and the closed camera are checked before the clock moves: only the
    // playing of the screen is delayed.
    shareScreen(host, 1);

    EXPECT_EQ(ann.model().view.panel(), Panel::ShareScreen);
    EXPECT_EQ(ann.model().live.currentShareScreenUser()->id(), host.id());
    EXPECT_TRUE(ann.systemLines.filter("Helen Hart").size() == 1);
    EXPECT_EQ(ann.wall.serverVideoView.minVideo.inStream(), nullptr);
    // Stopping one millisecond short and then adding it pins the delay to exactly four seconds; a
    // shorter or a longer one fails.
    classroom.advance(4s - 1ms);
    EXPECT_EQ(viewersOf(screen), 0);
    classroom.advance(1ms);
    EXPECT_EQ(viewersOf(screen), 1);
    EXPECT_EQ(view.player()->volume(), ann.model().settings.soundVolume());
    EXPECT_TRUE(showsPicture(view));
    // The sharer's own client shows the tab, and plays nothing.
    EXPECT_EQ(host.model().view.panel(), Panel::ShareScreen);
    EXPECT_EQ(host.sharing.uiShareScreen.inStream(), nullptr);

    shareScreen(host, 0);

    EXPECT_EQ(ann.model().view.panel(), Panel::WhiteBoard);
    EXPECT_EQ(view.inStream(), nullptr);
    EXPECT_EQ(viewersOf(screen), 0);
    // The camera comes back after a delay of its own, which two seconds must cover.
    classroom.advance(2s);
    EXPECT_NE(ann.wall.serverVideoView.minVideo.inStream(), nullptr);
    EXPECT_FALSE(ann.wall.serverVideoView.minVideo.hidden() == VideoView::Hidden::SoundOnly);
}

TEST_F(Sharing, TheOwnShareShowsItsTabPlaysNothingAndItsEndIsReported) {
    // Set in the room's record before the joins; the host's stream of the shared screen must take
    // over this value below.
    classroom.server.room("102").record.set("bufferTime", 2);
    Participant& host = classroom.join("host");
    Participant& ann = classroom.join("ann");
    // Ann needs the floor to publish her camera, and that publishing must outlast her share.
    giveFloor(ann);
    classroom.advance(10s);
    ASSERT_TRUE(ann.streams.localVideo.isPublishing());

    shareScreen(ann, 1);
    classroom.advance(5s);

    EXPECT_EQ(ann.model().view.panel(), Panel::ShareScreen);
    // For the sharer herself there is no current sharer even while the tab is shown. Code that
    // needs to know whether a share is on has to look at the flag, not at this user.
    EXPECT_EQ(ann.model().live.currentShareScreenUser(), nullptr);
    EXPECT_EQ(ann.sharing.uiShareScreen.inStream(), nullptr);
    ASSERT_NE(host.sharing.uiShareScreen.inStream(), nullptr);
    EXPECT_EQ(host.sharing.uiShareScreen.inStream()->bufferTime(), 2);

    // Emptied so that the line found below can only come from the end of the share.
    ann.systemLines.clear();
    shareScreen(ann, 0);

    EXPECT_EQ(ann.model().view.panel(), Panel::WhiteBoard);
    EXPECT_FALSE(ann.model().live.shareScreenFlag());
    EXPECT_THAT(ann.systemLines, Contains(ann.text("ScreenCapHandlerCommand_YouCancelSharing")));
    EXPECT_TRUE(ann.streams.localVideo.isPublishing());
    EXPECT_EQ(host.sharing.uiShareScreen.inStream(), nullptr);
}

TEST_F(Sharing, AnOwnShareThatFollowsAnothersLeavesNoStreamWhenItEnds) {
    Participant& host = classroom.join("host");
    Participant& ann = classroom.join("ann");
    giveFloor(ann);
    classroom.advance(10s);
    shareScreen(host, 1);
    classroom.advance(5s);
    ASSERT_EQ(viewersOf(streamOf("ss_", host)), 1);
    // A server that lets the host's share run on while hers starts and ends.
    const auto announceOwn = [&](int open) {
        // Goes straight to ann's bus, so neither the server nor the host learns of it and the
        // host's share stays open for everyone else.
        ann.core.bus.onRed5EventListener(Object{{"red5Type", "screenCapEvent"},
                                                {"room", Object{{"screenWidth", 640}, {"screenHeight", 480}}},
                                                {"user", recordOf(ann)},
                                                {"openScreenCap", open}});
    };

    // Her own share leaves the sharer, and the screen that she was watching, as they are.
    announceOwn(1);
    classroom.advance(5s);
    ASSERT_NE(ann.model().live.currentShareScreenUser(), nullptr);
    EXPECT_EQ(viewersOf(streamOf("ss_", host)), 1);

    // Once it ends nobody shares for her, and a hidden screen would go on being heard.
    announceOwn(0);
    classroom.advance(5s);
    EXPECT_EQ(ann.model().live.currentShareScreenUser(), nullptr);
    EXPECT_EQ(ann.sharing.uiShareScreen.inStream(), nullptr);
    EXPECT_EQ(viewersOf(streamOf("ss_", host)), 0);
}

TEST_F(Sharing, CamerasStayWhileTheRoomKeepsThemAndTheShareEndsWithItsSharer) {
    classroom.server.room("102").record.set("ssVideoFlag", 1);
    Participant& host = classroom.join("host");
    Participant& ann = classroom.join("ann");
    classroom.advance(10s);
    // Kept to compare by identity: a camera closed and opened again would give another stream,
    // even if it showed the same picture.
    NetStream* hostStream = ann.wall.serverVideoView.minVideo.inStream();
    ASSERT_NE(hostStream, nullptr);

    shareScreen(host, 1);
    classroom.advance(5s);

    EXPECT_EQ(ann.wall.serverVideoView.minVideo.inStream(), hostStream);
    EXPECT_EQ(viewersOf(streamOf("ss_", host)), 1);

    // No closing event is injected, so the departure alone has to end the share.
    classroom.remove(host);

    EXPECT_TRUE(waitUntil([&] { return !ann.model().live.currentShareScreenUser(); }));
    EXPECT_EQ(ann.model().view.panel(), Panel::WhiteBoard);
    EXPECT_EQ(ann.sharing.uiShareScreen.inStream(), nullptr);
}

TEST_F(Sharing, ALateComerPlaysTheRunningShareAndAMirroredScaleReachesEveryone) {
    Participant& host = classroom.join("host");
    Participant& ann = classroom.join("ann");
    classroom.advance(10s);
    shareScreen(host, 1);
    classroom.advance(5s);

    // Bob joins after the event was sent, so he must learn of the share from the state he gets on
    // entering. The viewer count of 2 is ann and bob, as the host does not play his own screen.
    Participant& bob = classroom.join("bob");
    classroom.advance(3s);

    EXPECT_EQ(bob.model().live.currentShareScreenUser()->id(), host.id());
    EXPECT_EQ(viewersOf(streamOf("ss_", host)), 2);
    EXPECT_TRUE(showsPicture(bob.sharing.uiShareScreen));

    // The namespace is spelled out because plain Sharing names the fixture here, not the client
    // class that holds the constants.
    host.sharing.setSSScale(parlobox::Sharing::SCALE_FILL);
    classroom.settle();
    EXPECT_EQ(ann.model().room().ssScale(), -2);
    EXPECT_EQ(bob.sharing.scale(), parlobox::Sharing::SCALE_FILL);
    // Ann's choice holds for herself alone: she goes to 1 while the host keeps -2.
    ann.sharing.setSSScale(parlobox::Sharing::SCALE_ACTUAL);
    classroom.settle();
    EXPECT_EQ(ann.sharing.scale(), 1);
    EXPECT_EQ(host.sharing.scale(), parlobox::Sharing::SCALE_FILL) << "only the mirroring host speaks for the room";
}

TEST_F(Sharing, AMirroredScaleWithoutItsValueLeavesTheScaleAsItWas) {
    Participant& host = classroom.join("host");
    Participant& ann = classroom.join("ann");
    host.sharing.setSSScale(parlobox::Sharing::SCALE_FILL);
    classroom.settle();
    ASSERT_EQ(ann.model().room().ssScale(), parlobox::Sharing::SCALE_FILL);

    // The three ways for the value to be missing: no operand at all, an operand without the field,
    // and a field that is null. Each must leave the -2 set above, neither resetting it nor reading
    // as zero.
    const std::pair<const char*, Value> operations[] = {
        {"no object", nullptr}, {"no field", Object{}}, {"a null field", Object{{"ssScale", nullptr}}}};
    for (const auto& [what, operateObj] : operations) {
        classroom.inject("synchOperateEvent",
                         {{"operateUserID", host.id()}, {"operateCode", "changeSSScale"}, {"operateObj", operateObj}});
        EXPECT_EQ(ann.model().room().ssScale(), parlobox::Sharing::SCALE_FILL) << what;
    }
}

TEST_F(Sharing, AScreenOrABoardTakesThePlayersPlaceForThoseWhoComeLaterToo) {
    Participant& host = classroom.join("host");
    Participant& bob = classroom.join("bob");
    giveFloor(bob);
    classroom.advance(10s);
    // A reference into the server's own state, so the loop both plants a file and sees it vanish.
    Value& shown = classroom.server.room("102").state<devserver::SharedFiles>().current;
    for (const auto& share :
         std::initializer_list<std::function<void()>>{[&] { shareScreen(host, 1); }, [&] { shareBoard(bob, 1); }}) {
        // Planted again in each round, because the share before has already cleared it.
        shown = Object{{"id", "7"}, {"fileName", "Lesson.mp4"}};
        share();
        classroom.settle();
        EXPECT_TRUE(shown.isAbsent());
    }
}

TEST_F(Sharing, TheHostsAndTheSpeakersBoardsShowUntilTheLastOneCloses) {
    Participant& host = classroom.join("host");
    Participant& ann = classroom.join("ann");
    Participant& bob = classroom.join("bob");
    giveFloor(bob);
    classroom.advance(10s);
    Handwrite& boards = ann.sharing.uiHandwrite;
    // Lowered first, so that the check below proves that opening a board raises it.
    ann.model().view.minHandwriteFlag = false;

    shareBoard(host, 1);

    EXPECT_EQ(ann.model().view.panel(), Panel::Handwrite);
    EXPECT_TRUE(ann.model().view.minHandwriteFlag());
    EXPECT_EQ(boards.serverHandwriteView.user()->id(), host.id());
    // Same edge check as for screens, but boards start after two seconds instead of four.
    classroom.advance(2s - 1ms);
    EXPECT_EQ(viewersOf(streamOf("hw_", host)), 0);
    classroom.advance(1ms);
    EXPECT_EQ(viewersOf(streamOf("hw_", host)), 2) << "ann and bob";
    EXPECT_TRUE(showsPicture(boards.serverHandwriteView));

    shareBoard(bob, 1);
    classroom.advance(2s);

    EXPECT_EQ(viewersOf(streamOf("hw_", bob)), 2) << "ann and the host";
    EXPECT_TRUE(showsPicture(boards.micHandwriteView));

    // Bob's board is still open, so only the host's view stops and the panel stays; the panel
    // changes when the second board closes.
    shareBoard(host, 0);
    EXPECT_EQ(ann.model().view.panel(), Panel::Handwrite);
    EXPECT_EQ(boards.serverHandwriteView.inStream(), nullptr);
    EXPECT_EQ(viewersOf(streamOf("hw_", host)), 0);

    shareBoard(bob, 0);
    EXPECT_EQ(ann.model().view.panel(), Panel::WhiteBoard);
    EXPECT_EQ(boards.micHandwriteView.inStream(), nullptr);
    classroom.advance(2s);
    for (TrainTile* tile : {&ann.wall.serverVideoView, &ann.wall.micVideoView})
        EXPECT_TRUE(showsPicture(tile->minVideo));
}

TEST_F(Sharing, ANewBoardCancelsThePendingStartOfTheOneBefore) {
    Participant& ann = classroom.join("ann");
    Participant& bob = classroom.join("bob");
    Participant& carol = classroom.join("carol");
    classroom.advance(10s);
    HandwriteVideo& view = ann.sharing.uiHandwrite.micHandwriteView;

    // Calls the view directly to control the timing. Bob's start would fall due at 2 s; carol's
    // request at 1 s replaces it and falls due at 3 s. The check comes at 4 s, when a start left
    // over from bob would have shown as a viewer.
    view.playHandwrite(bob.model().live.currentUser());
    classroom.advance(1s);
    view.playHandwrite(carol.model().live.currentUser());
    classroom.advance(3s);

    EXPECT_EQ(viewersOf(streamOf("hw_", bob)), 0);
    EXPECT_EQ(viewersOf(streamOf("hw_", carol)), 1);
}

TEST_F(Sharing, ASnapshotOfTheOwnBoardBecomesAPrivateFileAndOfAnothersIsAskedFor) {
    Participant& host = classroom.join("host");
    Participant& ann = classroom.join("ann");
    classroom.advance(10s);
    shareBoard(host, 1);
    classroom.advance(3s);
    // Counts on each call, as the journal grows during the test.
    const auto saved = [&] { return classroom.server.journal().actions("saveUploadFile").size(); };

    host.sharing.uiHandwrite.hwPhotograph();
    classroom.settle();
    // The second snapshot follows with no time in between and must be dropped, hence one saved
    // file for two calls. After three more seconds the next one is accepted.
    host.sharing.uiHandwrite.hwPhotograph();
    classroom.settle();

    ASSERT_EQ(saved(), 1u);
    ASSERT_EQ(host.library.myShareFileList.rows().size(), 1u);
    const ShareFile& file = *host.library.myShareFileList.rows().front();
    EXPECT_EQ(file.fileType(), "jpg");
    EXPECT_EQ(file.publicFile(), 0);
    EXPECT_EQ(file.userID(), host.id());
    EXPECT_TRUE(file.fileName().str().startsWith(host.text("UIHandwriteSettingWin_Photograph")));
    EXPECT_THAT(host.toasts, Contains(host.text("UIHandwriteSettingWin_PhotographSuccess")));
    EXPECT_TRUE(ann.library.myShareFileList.rows().empty());

    classroom.advance(3s);
    host.sharing.uiHandwrite.hwPhotograph();
    classroom.settle();
    EXPECT_EQ(saved(), 2u);

    // The board is the host's, so ann's client saves nothing and sends a request naming her as
    // sender and the host as the one to accept. The saved count therefore stays at 2.
    ann.sharing.uiHandwrite.hwPhotograph();
    classroom.settle();
    const List requests = classroom.server.journal().messages("photographHandwriteEvent");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["sendUserID"], ann.id());
    EXPECT_EQ(requests[0]["acceptUserID"], host.id());
    EXPECT_EQ(saved(), 2u);
}

} // namespace
} // namespace parlobox
