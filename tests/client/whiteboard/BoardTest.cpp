/*
 * Lets whole clients share a classroom on a development server and checks that pages, strokes,
 * tabs, zoom and scrolling agree between them as far as each one's rights go. A test acts through
 * a client, through an event injected into the room or through a second shared object named like
 * the board's. After that, settle() lets the messages arrive, and waitUntil() waits for pictures
 * to load. Whoever joins at the end of a test shows what the server has kept, not just what was
 * passed on. One test does without a server and hands its events directly to a client of its own.
 */
#include "client/core/ShareFile.h"
#include "client/files/Files.h"
#include "client/whiteboard/IDraw.h"
#include "client/whiteboard/Whiteboard.h"
#include "devserver/features/Slides.h"
#include "platform/net/NetConnection.h"
#include "platform/net/SharedObject.h"
#include "tests/support/ManualClock.h"
#include "tests/support/classroom/Classroom.h"

#include <QFile>
#include <QTemporaryDir>

namespace parlobox {
namespace {

/// The lecture whose first board shows the deck, and a peer who speaks on the boards' shared objects at will, as far
/// as the server lets the speaker or the host.
class Boards : public ClassroomTest {
protected:
    Boards() {
        // Room and record are set before the first join, because a client takes its zoom from the
        // snapshot it gets on entering.
        classroom.roomID = devserver::SLIDES_ROOM;
        // At the deck's own size, which is larger than the board, so that there is something to scroll.
        classroom.server.room(classroom.roomID).record.set("wbScale", 1);
    }

    Participant& enter(const QString& account) {
        Participant& participant = classroom.join(account);
        classroom.advance(3s);
        return participant;
    }

    /// A shared object of the peer's own, beside the one of his board. A peer who is no host is given the floor.
    SharedObject& speakOn(Participant& peer, const QString& tab = "0") {
        if (!peer.self().isServer())
            classroom.inject("onMicUpEvent", {{"operatorType", "isServer"},
                                              {"user", classroom.server.room(classroom.roomID).userRecord(peer.id())}});
        // Held by pointer, so the returned reference stays valid when a later call makes the
        // vector grow.
        auto& shared = m_peerObjects.emplace_back(std::make_unique<SharedObject>("soWhiteBoard_" + tab));
        // The object uses the peer's own connection, so what it sends counts as sent by him, with
        // his rights.
        shared->connect(*peer.model().connections.red5NetConnection);
        classroom.settle();
        return *shared;
    }

    // The tab must exist, since the result is dereferenced unchecked. Tests that add a tab assert
    // its board first.
    static Board& board(Participant& participant, double tab = 0) {
        return *participant.whiteboard.tabs.getTabWhiteBoard(tab);
    }

    // Unlike board(), this may be asked about a tab that has no board and then answers false,
    // which suits waiting.
    static bool showsPage(Participant& participant, double tab = 0) {
        const Board* shown = participant.whiteboard.tabs.getTabWhiteBoard(tab);
        return shown && !shown->whiteBoardUtil.page.picture().isNull();
    }

    // Address and page are set independently; for page 2 to be consistent the caller passes
    // slide(2) together with 2.
    Object record(const QString& filePath, int page = 1) {
        Object deck = devserver::slideDeck(classroom.server.service());
        return deck.set("filePath", filePath).set("currentCount", page);
    }

    QString slide(int page) {
        return classroom.server.httpUrl(QString("/fserver/slides/%1_%2.png").arg(devserver::SLIDE_DECK).arg(page));
    }

    // As members of the derived class these go before the classroom in the base, whose connections
    // they use.
    std::vector<std::unique_ptr<SharedObject>> m_peerObjects;
};

TEST_F(Boards, APeerIsHeardOnlyInTheMessagesOfABoardAndOnlyWhenTheyAreWhole) {
    auto& ann = enter("ann");
    auto& bob = enter("bob");
    ASSERT_TRUE(waitUntil([&] { return showsPage(ann); }));
    SharedObject& peer = speakOn(bob);
    const Drawing& drawing = board(ann).whiteBoardUtil.drawing;

    // A whole stroke message has ten values: the tool, the user's id, his type, the two
    // coordinates and five more. The variants below spoil one thing each: an empty id, a
    // coordinate as text, or the last value left out.
    const List line{"wbLine", bob.id(), "isUser", 10, 10, 2, 1, 0, 0, 1};
    List noUser = line;
    noUser[1] = "";
    List textPoint = line;
    textPoint[3] = "10";
    // openFile is also the name of a method of Board. A message must not reach such a method just
    // by naming it.
    for (const auto& [name, args] :
         std::vector<std::pair<QString, List>>{{"openFile", {}},
                                               {"removeFile", {true}},
                                               {"sendClear", {}},
                                               {"onDrawUp", List(line.begin(), line.end() - 1)},
                                               {"onDrawUp", noUser},
                                               {"onDrawUp", textPoint},
                                               {"onClear", {""}},
                                               {"onClear", {}}})
        peer.send(name, args);
    classroom.settle();
    EXPECT_EQ(drawing.shapeCount(), 0);
    EXPECT_TRUE(board(ann).fileData());
    EXPECT_TRUE(showsPage(ann));

    // The same peer is now heard, which shows that the silence above came from the messages and
    // not from a dead connection. onDrawDown is whole with the first five values.
    peer.send("onDrawDown", List(line.begin(), line.begin() + 5));
    peer.send("onDrawUp", line);
    classroom.settle();
    EXPECT_EQ(drawing.shapeCount(), 1);
    peer.send("onClear", {bob.id()});
    classroom.settle();
    EXPECT_EQ(drawing.shapeCount(), 0);
}

TEST_F(Boards, APupilsPageAndStrokesReachNobodyAndHisOwnBoardShowsTheRoomsPageAgain) {
    auto& ann = enter("ann");
    auto& bob = enter("bob");
    ASSERT_TRUE(waitUntil([&] { return showsPage(ann) && showsPage(bob); }));
    // Connected by hand, because speakOn() would give bob the floor and thereby the right to draw.
    SharedObject peer("soWhiteBoard_0");
    peer.connect(*bob.model().connections.red5NetConnection);
    classroom.settle();

    // Bob tries both ways, opening a file on his own board and sending strokes directly to the
    // shared object.
    board(bob).openFile(parse<SOFile>(record(classroom.server.httpUrl("/fserver/uploads/bobs_1.png"))), true);
    peer.send("onDrawDown", {"wbLine", bob.id(), "isUser", 10, 10});
    peer.send("onDrawUp", {"wbLine", bob.id(), "isUser", 50, 50, 2, 1, 0, 0, 1});
    classroom.settle();

    // Carol joins afterwards, so her board tells whether the server kept anything of bob's.
    auto& carol = enter("carol");
    for (Participant* each : {&ann, &bob, &carol}) {
        ASSERT_TRUE(board(*each).fileData()) << each->self().account().str().toStdString();
        EXPECT_EQ(board(*each).fileData()->filePath, slide(1)) << each->self().account().str().toStdString();
        EXPECT_EQ(board(*each).whiteBoardUtil.drawing.shapeCount(), 0);
    }
}

TEST_F(Boards, TheHostTheSpeakerAndAManagerOpenADocumentForEveryone) {
    auto& host = enter("host");
    auto& ann = enter("ann");
    auto& manager = enter("manager");
    auto& bob = enter("bob");
    // Ann may open documents because she has the floor, the host and the manager by their roles.
    // Bob has no such right and only watches.
    classroom.inject("onMicUpEvent", {{"operatorType", "isServer"},
                                      {"user", classroom.server.room(classroom.roomID).userRecord(ann.id())}});
    ASSERT_TRUE(ann.model().isSelf(bob.model().live.currentMicUser()));

    for (Participant* opener : {&host, &ann, &manager}) {
        const QString id = opener->self().account().str();
        Object file = devserver::slideDeck(classroom.server.service());
        // Each opener puts his own account into the id, so the document of the round before cannot
        // pass for his.
        opener->files.openShareFile(*ShareFile::parseObject(file.set("id", id)));
        classroom.settle();
        for (Participant* each : {&host, &bob}) {
            ASSERT_TRUE(board(*each).fileData()) << id.toStdString();
            EXPECT_EQ(board(*each).fileData()->id, id);
        }
    }
    auto& carol = enter("carol");
    ASSERT_TRUE(board(carol).fileData());
    // The manager opened last, and that is what a newcomer gets.
    EXPECT_EQ(board(carol).fileData()->id, "manager");
}

TEST_F(Boards, AMalformedRollOutLeavesTheHostsStrokeGoing) {
    auto& ann = enter("ann");
    auto& host = enter("host");
    SharedObject& peer = speakOn(host);
    const auto pen = [&](double x, double y) { return List{"wbPen", host.id(), "isServer", x, y, 2, 1, 0, 0, 1}; };

    peer.send("onDrawDown", List{"wbPen", host.id(), "isServer", 10, 10});
    peer.send("onDrawMove", pen(20, 20));
    // Sent between two moves: if it ended the stroke, the piece from 20,20 to 30,30 would be
    // missing.
    peer.send("onDrawRollOut", {5, host.id()});
    peer.send("onDrawMove", pen(30, 30));
    peer.send("onDrawUp", pen(30, 30));
    classroom.settle();
    const std::vector<Drawing::Entry>& entries = board(ann).whiteBoardUtil.drawing.entries();
    // Each move adds one piece, from 10,10 to 20,20 and on to 30,30. Letting go at the last point
    // adds none.
    ASSERT_THAT(entries, testing::SizeIs(2));
    EXPECT_EQ(entries.back().mark.to, QPointF(30, 30));
}

TEST_F(Boards, APageAtAnAddressThatIsNoWebAddressFailsAsAnyLoadWould) {
    auto& ann = enter("ann");
    auto& bob = enter("bob");
    SharedObject& peer = speakOn(bob);
    // None of these uses http, so the load must end in the error state instead of showing a
    // picture or waiting on.
    for (const QString path : {"file:///etc/hostname", "ftp://127.0.0.1/page_1.png", "qrc:/page_1.png"}) {
        peer.set("shareFileData_0", record(path));
        classroom.settle();
        EXPECT_TRUE(waitUntil([&] { return board(ann).whiteBoardUtil.page.errorImageFlag(); })) << path.toStdString();
        EXPECT_FALSE(showsPage(ann));
    }
    // A good address must still work on the board that has just failed three times.
    peer.set("shareFileData_0", record(slide(2), 2));
    classroom.settle();
    EXPECT_TRUE(waitUntil([&] { return showsPage(ann); }));
}

TEST_F(Boards, AGifPageOfTheFileServerCompletes) {
    // One white pixel.
    static const QByteArray GIF = QByteArray::fromHex("474946383961010001008000"
                                                      "00ffffff0000002c00000000"
                                                      "010001000002024401003b");
    // GIF is static, so the handler can use it without a capture, also after this function's other
    // locals are gone.
    classroom.server.service().http.route("/fserver/uploads/lesson_1.gif", [](const devserver::Request&) {
        return devserver::Response::bytes(GIF, "image/gif");
    });
    auto& ann = enter("ann");
    auto& bob = enter("bob");
    speakOn(bob).set("shareFileData_0", record(classroom.server.httpUrl("/fserver/uploads/lesson_1.gif")));
    classroom.settle();

    ASSERT_TRUE(waitUntil([&] { return showsPage(ann); }));
    // A finished load takes the progress display down, and the bounds are the picture's own, one
    // pixel each way.
    EXPECT_FALSE(board(ann).whiteBoardUtil.page.progressFlag());
    EXPECT_EQ(board(ann).whiteBoardUtil.page.bounds(), QRect(0, 0, 1, 1));
}

TEST_F(Boards, OnlyTheBoardOfTheRoomsCurrentTabIsTheCurrentDocument) {
    auto& ann = enter("ann");
    auto& bob = enter("bob");
    ASSERT_TRUE(waitUntil([&] { return showsPage(ann); }));
    ASSERT_EQ(ann.whiteboard.pages.currentSOFile(), board(ann).fileData());

    // The room now stands on tab 1, whose board is still empty. There is no current document then,
    // although board 0 keeps its own.
    classroom.inject("addTabEvent", {{"wbCurrentTab", 0}});
    ASSERT_EQ(ann.model().room().wbCurrentTab(), 1);
    EXPECT_EQ(ann.whiteboard.pages.currentSOFile(), nullptr);

    // A change on the hidden board leaves the document that a page turn would publish alone.
    speakOn(bob).set("shareFileData_0", record(slide(3), 3));
    classroom.settle();
    EXPECT_EQ(board(ann).fileData()->currentCount, 3);
    EXPECT_EQ(ann.whiteboard.pages.currentSOFile(), nullptr);

    // Coming back must pick up page 3, which was set while the board was hidden, and not the page
    // known before.
    classroom.inject("selectTabEvent", {{"wbCurrentTab", 0}});
    ASSERT_TRUE(ann.whiteboard.pages.currentSOFile());
    EXPECT_EQ(ann.whiteboard.pages.currentSOFile()->currentCount, 3);
    EXPECT_EQ(ann.whiteboard.pages.currentSOFile()->id, "slides");
}

TEST_F(Boards, ABoardThatGoesLetsGoOfItsObjectSoThatItsSuccessorIsSynchronised) {
    auto& ann = enter("ann");
    auto& bob = enter("bob");
    classroom.inject("addTabEvent", {{"wbCurrentTab", 0}});
    ASSERT_TRUE(ann.whiteboard.tabs.getTabWhiteBoard(1));
    // The next tab to be added gets the number 1 again, and with it the same name for its shared
    // object.
    classroom.inject("deleteTabEvent", {{"wbCurrentTab", 1}});
    ASSERT_FALSE(ann.whiteboard.tabs.getTabWhiteBoard(1));

    // Written while ann has no board 1, so the page can reach her only if the new board connects
    // to the object afresh.
    speakOn(bob, "1").set("shareFileData_1", record(slide(4), 4));
    classroom.settle();
    classroom.inject("addTabEvent", {{"wbCurrentTab", 0}});
    ASSERT_TRUE(ann.whiteboard.tabs.getTabWhiteBoard(1));
    EXPECT_TRUE(waitUntil([&] { return showsPage(ann, 1); }));
    EXPECT_EQ(board(ann, 1).fileData()->currentCount, 4);
}

TEST_F(Boards, TheSpeakerDrawsOnBoardsThatAreBuiltWhileHeHasTheFloor) {
    auto& ann = enter("ann");
    // The floor is given while board 0 is the only one; board 1 is built later and must take over
    // the right to draw.
    classroom.inject("onMicUpEvent", {{"operatorType", "isServer"},
                                      {"user", classroom.server.room(classroom.roomID).userRecord(ann.id())}});
    ASSERT_TRUE(ann.model().live.wbControlEnabled());

    classroom.inject("addTabEvent", {{"wbCurrentTab", 0}});
    ASSERT_TRUE(ann.whiteboard.tabs.getTabWhiteBoard(1));
    EXPECT_TRUE(ann.model().live.wbControlEnabled());
    ann.whiteboard.toolbar.selectTool(tool::PEN);
    EXPECT_TRUE(board(ann, 1).strokes().isDrawing());

    // Losing the floor ends the right again, also with the later board in place.
    classroom.inject("onMicDownEvent", {{"operatorType", "isServer"}, {"userID", ann.id()}});
    EXPECT_FALSE(ann.model().live.wbControlEnabled());
}

TEST_F(Boards, ADocumentOpensAtItsFirstPageForEveryoneAtTheZoomOfItsType) {
    auto& host = enter("host");
    auto& ann = enter("ann");
    Object file = devserver::slideDeck(classroom.server.service());
    for (const auto& [type, zoom] : {std::pair<const char*, double>{"pptx", FIT_WIDTH}, {"pdf", 1}}) {
        // Starting from page 4 makes sure that the 1 found below comes from opening the document.
        host.whiteboard.pages.changePage(4);
        classroom.settle();
        // The zoom differs from the one before in both rounds: from 1 to FIT_WIDTH for "pptx",
        // then back to 1 for "pdf".
        host.whiteboard.openDocument(*ShareFile::parseObject(file.set("fileType", type)));
        classroom.settle();
        for (Participant* participant : {&host, &ann}) {
            EXPECT_EQ(participant->model().room().wbScale(), zoom) << type;
            ASSERT_TRUE(board(*participant).fileData());
            EXPECT_EQ(board(*participant).fileData()->currentCount, 1) << type;
            EXPECT_EQ(board(*participant).fileData()->filePath, slide(1)) << type;
        }
    }
}

TEST_F(Boards, TheHostsScrollingAndZoomAreEverybodysAndAnothersAreHisOwn) {
    auto& host = enter("host");
    auto& ann = enter("ann");
    // Both boards are smaller than the page of 1280 by 720, which leaves 480 across and 220 down
    // to scroll, enough for the 200 and 50 below.
    for (Participant* participant : {&host, &ann})
        board(*participant).whiteBoardUtil.setWhiteBoardSize({800, 500});
    ASSERT_TRUE(waitUntil([&] { return showsPage(host) && showsPage(ann); }));

    board(host).whiteBoardUtil.scrollTo({200, 50});
    classroom.settle();
    EXPECT_EQ(board(ann).whiteBoardUtil.scrollPosition(), QPointF(200, 50));

    host.whiteboard.view.changeScale(1.5);
    classroom.settle();
    EXPECT_EQ(board(ann).whiteBoardUtil.scale(), 1.5);
    // Ann's own zoom applies to her view, and the host's must stay at 1.5.
    ann.whiteboard.view.changeScale(0.5);
    classroom.settle();
    EXPECT_EQ(board(ann).whiteBoardUtil.scale(), 0.5);
    EXPECT_EQ(board(host).whiteBoardUtil.scale(), 1.5);
}

TEST_F(Boards, TheSnapshotNeverCarriesAZoomOfNothing) {
    // Replaces the 1 from the constructor before anyone joins. Passed on as it is, a scale of 0
    // would leave nothing of the page.
    classroom.server.room(classroom.roomID).record.set("wbScale", 0);
    auto& ann = enter("ann");
    EXPECT_EQ(ann.model().room().wbScale(), 1);
    EXPECT_THAT(ann.whiteboard.tabs.boards(), testing::SizeIs(1));
}

TEST_F(Boards, APageTurnLocksBothButtonsForAMomentAlsoWhenItTurnsNothing) {
    auto& host = enter("host");
    ASSERT_TRUE(waitUntil([&] { return showsPage(host); }));
    PageTurner& pages = host.whiteboard.pages;
    const auto page = [&] { return pages.currentSOFile()->currentCount; };

    // There is no page before the first, so nothing turns, but the lock starts all the same.
    pages.upClick();
    classroom.advance(1s);
    pages.downClick();
    EXPECT_EQ(page(), 1) << "the refused tap on the first page locks as well";
    // Together with the second before, 1.6 seconds have passed since the tap. The lock therefore
    // lasts longer than 1 second and is over by 1.6.
    classroom.advance(600ms);
    pages.downClick();
    EXPECT_EQ(page(), 2);
    classroom.advance(1s);
    pages.downClick();
    EXPECT_EQ(page(), 2);

    // The menu knows no lock.
    pages.changePage(devserver::SLIDE_COUNT);
    EXPECT_EQ(page(), devserver::SLIDE_COUNT);
    // Long enough for any lock to end, so that the next tap is refused for being on the last page.
    classroom.advance(2s);
    pages.downClick();
    EXPECT_EQ(page(), devserver::SLIDE_COUNT);
    classroom.settle();
    // Ann joins only now and finds the last page, so the turns have reached the server too.
    EXPECT_EQ(board(enter("ann")).fileData()->currentCount, devserver::SLIDE_COUNT);
}

TEST_F(Boards, TheTabRequestsAskTheRoomWithinTheLimitsAndOnlyForThoseWhoMayDraw) {
    auto& host = enter("host");
    auto& ann = enter("ann");
    Tabs& tabs = host.whiteboard.tabs;
    const auto tabIDs = [](Participant& participant) {
        QStringList ids;
        for (const auto& board : participant.whiteboard.tabs.boards())
            ids.append(board->wbID);
        return ids;
    };

    // The only board cannot be deleted: a toast says so, and the question whether to delete is not
    // even asked.
    tabs.deleteWBTab();
    EXPECT_THAT(host.toasts, testing::ElementsAre(host.text("UIRoom_NotDeleteWhiteBoard")));
    EXPECT_THAT(host.alerts, testing::IsEmpty());
    // One board is there already, so the last of these requests goes beyond the limit and brings
    // the toast. With a limit of 3 the boards are 0, 1 and 2.
    for (int request = 0; request < WHITE_BOARD_MAX_TAB; ++request) {
        tabs.addWBTab();
        classroom.settle();
    }
    EXPECT_EQ(host.toasts.back(), host.text("UIRoom_NotExceedWhiteBoard", WHITE_BOARD_MAX_TAB));
    EXPECT_EQ(tabIDs(ann), QStringList({"0", "1", "2"}));

    // Ann may not draw, so her tap leaves the room on tab 2, the one added last.
    ann.whiteboard.tabs.tapTab(0);
    classroom.settle();
    EXPECT_EQ(host.model().room().wbCurrentTab(), 2);
    tabs.tapTab(1);
    // Checked before settle(): the host sees his own choice without waiting for the server, the
    // others follow after it.
    EXPECT_EQ(tabs.shown()->wbID, "1") << "at once";
    classroom.settle();
    EXPECT_EQ(ann.model().room().wbCurrentTab(), 1);
    EXPECT_EQ(ann.whiteboard.tabs.shown()->wbID, "1");

    // The double tap only raises the question; the tab goes when yesResult() is called.
    tabs.doubleTapTab(1);
    ASSERT_THAT(host.alerts, testing::SizeIs(1));
    EXPECT_EQ(host.alerts.back().msg, host.text("UIRoom_SureDeleteWhiteBoard"));
    host.alerts.back().yesResult();
    classroom.settle();
    // The remaining tabs keep their ids, so a gap is left and 2 does not become 1.
    EXPECT_EQ(tabIDs(ann), QStringList({"0", "2"}));
    EXPECT_EQ(ann.whiteboard.tabs.shown()->wbID, "2");
}

TEST_F(Boards, TheFitModesShrinkAPageToTheBoardAndNeverEnlargeIt) {
    auto& ann = enter("ann");
    WhiteBoardUtil& canvas = board(ann).whiteBoardUtil;
    ASSERT_TRUE(waitUntil([&] { return showsPage(ann); }));
    // The zoom is either a fit mode or a plain factor. On 1000 by 500, FIT_PAGE takes the smaller
    // of 1000/1280 = 0.78 and 500/720 = 0.69. On 2000 by 1500 both modes stop at 1, while the
    // plain factor 2 is used as it is.
    struct Case {
        QSize board;
        double zoom;
        double scale;
    };
    // The page is 1280 by 720.
    const Case cases[] = {{{1000, 500}, FIT_WIDTH, 1000.0 / 1280},
                          {{1000, 500}, FIT_PAGE, 500.0 / 720},
                          {{2000, 1500}, FIT_WIDTH, 1},
                          {{2000, 1500}, FIT_PAGE, 1},
                          {{640, 1500}, FIT_PAGE, 0.5},
                          {{640, 1500}, 2, 2}};
    for (const Case& entry : cases) {
        canvas.setWhiteBoardSize(entry.board);
        canvas.setZoom(entry.zoom);
        EXPECT_DOUBLE_EQ(canvas.scale(), entry.scale) << entry.zoom << " on " << entry.board.width();
        // The canvas covers at least the whole board. For 640 by 1500 at scale 2 the board
        // measures 320 by 750 in page units, widened to 1280 by 750 by the page, which makes 2560
        // by 1500.
        EXPECT_EQ(canvas.size(), QSize(1280, 720).expandedTo(entry.board / entry.scale) * entry.scale);
    }
    // A screen of high density enlarges whatever the zoom gives.
    ann.model().metrics.onresizeHandler(3600, 2160);
    // The board is still 640 by 1500, where fitting gives 0.5; the screen multiplies that by 1.5.
    canvas.setZoom(FIT_PAGE);
    EXPECT_DOUBLE_EQ(canvas.scale(), 0.75);
}

TEST_F(Boards, AMirroredScrollToTheSendersWidthTakesEveryoneToHisOwnEnd) {
    auto& ann = enter("ann");
    WhiteBoardUtil& canvas = board(ann).whiteBoardUtil;
    canvas.setWhiteBoardSize({800, 500});
    ASSERT_TRUE(waitUntil([&] { return showsPage(ann); }));
    const auto scroll = [&](const char* operateCode, const Object& operation) {
        classroom.inject("synchOperateEvent",
                         {{"operateUserID", "elsewhere"}, {"operateCode", operateCode}, {"operateObj", operation}});
        return canvas.scrollPosition();
    };

    // Below wbMaxX the pixels are taken as they come. A value equal to it means the end, which is
    // ann's own: 1280 - 800 = 480 across and, likewise, 720 - 500 = 220 down.
    EXPECT_EQ(scroll("wbHorizontalScrollPosition", {{"wbHX", 100}, {"wbMaxX", 640}}), QPointF(100, 0));
    // The page is 1280 by 720.
    EXPECT_EQ(scroll("wbHorizontalScrollPosition", {{"wbHX", 640}, {"wbMaxX", 640}}), QPointF(480, 0));
    EXPECT_EQ(scroll("wbVerticalScrollPosition", {{"wbVY", 900}, {"wbMaxY", 900}}), QPointF(480, 220));
    EXPECT_EQ(scroll("wbVerticalScrollPosition", {{"wbVY", 40}, {"wbMaxY", 900}}), QPointF(480, 40));
    // Without wbVY there is no position to go to, so the 40 stays.
    EXPECT_EQ(scroll("wbVerticalScrollPosition", {{"wbMaxY", 900}}), QPointF(480, 40));

    // Positions travel in pixels, which a closer view has more of.
    canvas.setZoom(2);
    // At zoom 2, 200 pixels are 100 units of the page, the measure in which scrollPosition()
    // answers. The vertical 40 is untouched.
    EXPECT_EQ(scroll("wbHorizontalScrollPosition", {{"wbHX", 200}, {"wbMaxX", 640}}), QPointF(100, 40));
}

TEST_F(Boards, TheHostsScrollGoesOutInPixelsOfHisView) {
    auto& host = enter("host");
    WhiteBoardUtil& canvas = board(host).whiteBoardUtil;
    canvas.setWhiteBoardSize({800, 500});
    ASSERT_TRUE(waitUntil([&] { return showsPage(host); }));
    canvas.setZoom(2);
    // scrollTo() takes units of the page, so 100 goes out as 200 pixels at zoom 2.
    canvas.scrollTo({100, 0});
    classroom.settle();

    const List sent = classroom.server.journal().messages("synchOperateEvent");
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back()["operateCode"], Value("wbHorizontalScrollPosition"));
    EXPECT_EQ(sent.back()["operateObj"]["wbHX"].toNumber(), 200);
    // The maximum sent is the width of the board, not the furthest position, which would be 2560 -
    // 800 = 1760.
    EXPECT_EQ(sent.back()["operateObj"]["wbMaxX"].toNumber(), 800);
}

/// A client on its own, as the host of a room whose snapshot named no board.
TEST(BoardControl, TheHostDrawsOnTheFirstBoardThatARoomWithoutBoardsGets) {
    // Each object below uses those declared before it, so the order also keeps them alive long
    // enough when they are destroyed in reverse.
    ManualClock clock;
    Random random{1};
    QTemporaryDir stores;
    Core core{clock, clock, random, stores.path()};
    Whiteboard whiteboard(core);
    auto host = std::make_shared<User>();
    host->id = "h";
    host->userType = BaseUser::USER_TYPE_ISSERVER;
    core.model.live.currentUser = host;
    core.model.live.currentRoom = std::make_shared<Room>();

    // An empty page list builds no board, and without a board not even the host has the right to
    // draw.
    whiteboard.loadRoomData(Object{{"roomWbPageList", List{}}});
    ASSERT_FALSE(whiteboard.tabs.current());
    EXPECT_FALSE(core.model.live.wbControlEnabled());

    // The event goes directly to the bus, as no server is there to send it. The first board it
    // builds must bring the host's right with it.
    core.bus.onRed5EventListener(Object{{"red5Type", "addTabEvent"}, {"wbCurrentTab", 0}, {"wbTotalTab", 0}});
    ASSERT_TRUE(whiteboard.tabs.current());
    EXPECT_TRUE(core.model.live.wbControlEnabled());
}

TEST_F(Boards, NoSnapshotOrNoticeMakesMoreBoardsThanTheTabsAllow) {
    auto& ann = enter("ann");
    List pages;
    for (int page = 0; page < 50; ++page)
        pages.push_back(page);

    // Handed to the client directly, past the server, so the client itself has to stop at the
    // limit.
    ann.whiteboard.loadRoomData(Object{{"roomWbPageList", pages}});
    EXPECT_EQ(std::ssize(ann.whiteboard.tabs.boards()), WHITE_BOARD_MAX_TAB);

    // The boards are already at the limit here, and a notice that speaks of 60 tabs must not add
    // another.
    ann.core.bus.onRed5EventListener(Object{{"red5Type", "addTabEvent"}, {"wbCurrentTab", 0}, {"wbTotalTab", 60}});
    EXPECT_EQ(std::ssize(ann.whiteboard.tabs.boards()), WHITE_BOARD_MAX_TAB);
}

// What a client notes for whoever measures it from outside. The file is chosen on the first note of the process,
// and ctest runs each test in a process of its own.
TEST_F(Boards, NotesEachStrokeItHearsAndEachKnownMessageItHandles) {
    const QTemporaryDir folder;
    const QString statsFile = folder.filePath("stats.txt");
    // Set before anyone joins, because entering already causes a note, the one for
    // loadRoomDataEvent expected below.
    qputenv("PARLOBOX_STATS", statsFile.toUtf8());
    auto& ann = enter("ann");
    auto& bob = enter("bob");
    SharedObject& peer = speakOn(bob);
    const List line{"wbLine", bob.id(), "isUser", 10, 10, 2, 1, 0, 0, 1};

    peer.send("onDrawDown", List(line.begin(), line.begin() + 5));
    peer.send("onDrawUp", line);
    classroom.inject("lockEvent", {{"lock", 0}});
    // An unknown name must not be noted, least of all one with a line break, which would split a
    // note over two lines.
    classroom.inject("novel\nEvent");
    classroom.settle();

    QByteArray noted;
    const auto notes = [&](const QByteArray& text) {
        // The file is read anew on each try, and noted keeps the last content for the failure
        // messages and for the check on "novel".
        return waitUntil([&] {
            QFile file(statsFile);
            noted = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            return noted.contains(text);
        });
    };
    EXPECT_EQ(board(ann).whiteBoardUtil.drawing.shapeCount(), 1);
    // Two messages, down and up, make one stroke, so the count is 1. The space in front and the
    // line end behind make sure that the whole entry matches.
    EXPECT_TRUE(notes(" stroke-heard 1\n")) << noted.constData();
    EXPECT_TRUE(notes(" handled lockEvent\n")) << noted.constData();
    EXPECT_TRUE(notes(" handled loadRoomDataEvent\n")) << noted.constData();
    EXPECT_FALSE(noted.contains("novel")) << noted.constData();
    qunsetenv("PARLOBOX_STATS");
}

} // namespace
} // namespace parlobox
