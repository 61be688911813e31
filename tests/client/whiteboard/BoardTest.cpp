#include "client/core/ShareFile.h"
#include "client/whiteboard/IDraw.h"
#include "client/whiteboard/Whiteboard.h"
#include "devserver/features/Slides.h"
#include "platform/net/NetConnection.h"
#include "platform/net/SharedObject.h"
#include "tests/support/classroom/Classroom.h"

namespace parlobox {
namespace {

/// The lecture whose first board shows the deck, and a peer who speaks on the boards' shared objects at will.
class Boards : public ClassroomTest {
protected:
    Boards() { classroom.roomID = devserver::SLIDES_ROOM; }

    Participant& enter(const QString& account) {
        Participant& participant = classroom.join(account);
        classroom.advance(3s);
        return participant;
    }

    /// A shared object of the peer's own, beside the one of his board.
    SharedObject& speakOn(Participant& peer, const QString& tab = "0") {
        auto& shared = m_peerObjects.emplace_back(std::make_unique<SharedObject>("soWhiteBoard_" + tab));
        shared->connect(*peer.model().connections.red5NetConnection);
        classroom.settle();
        return *shared;
    }

    static Board& board(Participant& participant, double tab = 0) {
        return *participant.whiteboard.tabs.getTabWhiteBoard(tab);
    }

    static bool showsPage(Participant& participant, double tab = 0) {
        const Board* shown = participant.whiteboard.tabs.getTabWhiteBoard(tab);
        return shown && !shown->whiteBoardUtil.page.picture().isNull();
    }

    Object record(const QString& filePath, int page = 1) {
        Object deck = devserver::slideDeck(classroom.server.service());
        return deck.set("filePath", filePath).set("currentCount", page);
    }

    QString slide(int page) {
        return classroom.server.httpUrl(QString("/fserver/slides/%1_%2.png").arg(devserver::SLIDE_DECK).arg(page));
    }

    std::vector<std::unique_ptr<SharedObject>> m_peerObjects;
};

TEST_F(Boards, APeerIsHeardOnlyInTheMessagesOfABoardAndOnlyWhenTheyAreWhole) {
    auto& ann = enter("ann");
    auto& bob = enter("bob");
    ASSERT_TRUE(waitUntil([&] { return showsPage(ann); }));
    SharedObject& peer = speakOn(bob);
    const Drawing& drawing = board(ann).whiteBoardUtil.drawing;

    const List line{"wbLine", bob.id(), "isUser", 10, 10, 2, 1, 0, 0, 1};
    List noUser = line;
    noUser[1] = "";
    List textPoint = line;
    textPoint[3] = "10";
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

    peer.send("onDrawDown", List(line.begin(), line.begin() + 5));
    peer.send("onDrawUp", line);
    classroom.settle();
    EXPECT_EQ(drawing.shapeCount(), 1);
    peer.send("onClear", {bob.id()});
    classroom.settle();
    EXPECT_EQ(drawing.shapeCount(), 0);
}

TEST_F(Boards, APageAtAnAddressThatIsNoWebAddressFailsAsAnyLoadWould) {
    auto& ann = enter("ann");
    auto& bob = enter("bob");
    SharedObject& peer = speakOn(bob);
    for (const QString path : {"file:///etc/hostname", "ftp://127.0.0.1/page_1.png", "qrc:/page_1.png"}) {
        peer.set("shareFileData_0", record(path));
        classroom.settle();
        EXPECT_TRUE(waitUntil([&] { return board(ann).whiteBoardUtil.page.errorImageFlag(); })) << path.toStdString();
        EXPECT_FALSE(showsPage(ann));
    }
    peer.set("shareFileData_0", record(slide(2), 2));
    classroom.settle();
    EXPECT_TRUE(waitUntil([&] { return showsPage(ann); }));
}

TEST_F(Boards, AGifPageOfTheFileServerCompletes) {
    // One white pixel.
    static const QByteArray GIF = QByteArray::fromHex("474946383961010001008000"
                                                      "00ffffff0000002c00000000"
                                                      "010001000002024401003b");
    classroom.server.service().http.route("/fserver/uploads/lesson_1.gif", [](const devserver::Request&) {
        return devserver::Response::bytes(GIF, "image/gif");
    });
    auto& ann = enter("ann");
    auto& bob = enter("bob");
    speakOn(bob).set("shareFileData_0", record(classroom.server.httpUrl("/fserver/uploads/lesson_1.gif")));
    classroom.settle();

    ASSERT_TRUE(waitUntil([&] { return showsPage(ann); }));
    EXPECT_FALSE(board(ann).whiteBoardUtil.page.progressFlag());
    EXPECT_EQ(board(ann).whiteBoardUtil.page.bounds(), QRect(0, 0, 1, 1));
}

TEST_F(Boards, OnlyTheBoardOfTheRoomsCurrentTabIsTheCurrentDocument) {
    auto& ann = enter("ann");
    auto& bob = enter("bob");
    ASSERT_TRUE(waitUntil([&] { return showsPage(ann); }));
    ASSERT_EQ(ann.whiteboard.pages.currentSOFile(), board(ann).fileData());

    classroom.inject("addTabEvent", {{"wbCurrentTab", 0}});
    ASSERT_EQ(ann.model().room().wbCurrentTab(), 1);
    EXPECT_EQ(ann.whiteboard.pages.currentSOFile(), nullptr);

    // A change on the hidden board leaves the document that a page turn would publish alone.
    speakOn(bob).set("shareFileData_0", record(slide(3), 3));
    classroom.settle();
    EXPECT_EQ(board(ann).fileData()->currentCount, 3);
    EXPECT_EQ(ann.whiteboard.pages.currentSOFile(), nullptr);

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
    classroom.inject("deleteTabEvent", {{"wbCurrentTab", 1}});
    ASSERT_FALSE(ann.whiteboard.tabs.getTabWhiteBoard(1));

    speakOn(bob, "1").set("shareFileData_1", record(slide(4), 4));
    classroom.settle();
    classroom.inject("addTabEvent", {{"wbCurrentTab", 0}});
    ASSERT_TRUE(ann.whiteboard.tabs.getTabWhiteBoard(1));
    EXPECT_TRUE(waitUntil([&] { return showsPage(ann, 1); }));
    EXPECT_EQ(board(ann, 1).fileData()->currentCount, 4);
}

TEST_F(Boards, TheSpeakerDrawsOnBoardsThatAreBuiltWhileHeHasTheFloor) {
    auto& ann = enter("ann");
    classroom.inject("onMicUpEvent", {{"operatorType", "isServer"},
                                      {"user", classroom.server.room(classroom.roomID).userRecord(ann.id())}});
    ASSERT_TRUE(ann.model().live.wbControlEnabled());

    classroom.inject("addTabEvent", {{"wbCurrentTab", 0}});
    ASSERT_TRUE(ann.whiteboard.tabs.getTabWhiteBoard(1));
    EXPECT_TRUE(ann.model().live.wbControlEnabled());
    ann.whiteboard.toolbar.selectTool(tool::PEN);
    EXPECT_TRUE(board(ann, 1).strokes().isDrawing());

    classroom.inject("onMicDownEvent", {{"operatorType", "isServer"}, {"userID", ann.id()}});
    EXPECT_FALSE(ann.model().live.wbControlEnabled());
}

TEST_F(Boards, ADocumentOpensAtItsFirstPageForEveryoneAtTheZoomOfItsType) {
    auto& host = enter("host");
    auto& ann = enter("ann");
    Object file = devserver::slideDeck(classroom.server.service());
    for (const auto& [type, zoom] : {std::pair<const char*, double>{"pptx", FIT_WIDTH}, {"pdf", 1}}) {
        host.whiteboard.pages.changePage(4);
        classroom.settle();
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
    for (Participant* participant : {&host, &ann})
        board(*participant).whiteBoardUtil.setWhiteBoardSize({800, 500});
    ASSERT_TRUE(waitUntil([&] { return showsPage(host) && showsPage(ann); }));

    board(host).whiteBoardUtil.scrollTo({200, 50});
    classroom.settle();
    EXPECT_EQ(board(ann).whiteBoardUtil.scrollPosition(), QPointF(200, 50));

    host.whiteboard.view.changeScale(1.5);
    classroom.settle();
    EXPECT_EQ(board(ann).whiteBoardUtil.scale(), 1.5);
    ann.whiteboard.view.changeScale(0.5);
    classroom.settle();
    EXPECT_EQ(board(ann).whiteBoardUtil.scale(), 0.5);
    EXPECT_EQ(board(host).whiteBoardUtil.scale(), 1.5);
}

TEST_F(Boards, TheSnapshotNeverCarriesAZoomOfNothing) {
    classroom.server.room(classroom.roomID).record.set("wbScale", 0);
    auto& ann = enter("ann");
    EXPECT_EQ(ann.model().room().wbScale(), 1);
    EXPECT_THAT(ann.whiteboard.tabs.boards(), testing::SizeIs(1));
}

TEST_F(Boards, NoSnapshotOrNoticeMakesMoreBoardsThanTheTabsAllow) {
    auto& ann = enter("ann");
    List pages;
    for (int page = 0; page < 50; ++page)
        pages.push_back(page);

    ann.whiteboard.loadRoomData(Object{{"roomWbPageList", pages}});
    EXPECT_EQ(std::ssize(ann.whiteboard.tabs.boards()), WHITE_BOARD_MAX_TAB);

    ann.core.bus.onRed5EventListener(Object{{"red5Type", "addTabEvent"}, {"wbCurrentTab", 0}, {"wbTotalTab", 60}});
    EXPECT_EQ(std::ssize(ann.whiteboard.tabs.boards()), WHITE_BOARD_MAX_TAB);
}

} // namespace
} // namespace parlobox
