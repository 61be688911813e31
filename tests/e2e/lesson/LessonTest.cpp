#include "client/chat/Chat.h"
#include "client/player/Player.h"
#include "client/rollcall/Rollcall.h"
#include "client/session/Session.h"
#include "client/stage/Stage.h"
#include "client/streams/Streams.h"
#include "client/vote/Voting.h"
#include "client/wall/Wall.h"
#include "client/whiteboard/Whiteboard.h"
#include "devserver/features/Slides.h"
#include "tests/support/classroom/Classroom.h"
#include "tests/support/media/NumberedClip.h"
#include "ui/session/UIMain.h"
#include "ui/whiteboard/PageCanvas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <iostream>

namespace parlobox {
namespace {

using testing::Contains;
using testing::ElementsAre;

constexpr QSize WINDOW(1280, 768);
constexpr int GUTTER = 16;

/// Where the pictures go: the folder that PARLOBOX_SCREENSHOTS names, or one beside the test programs that each run
/// empties, so that runs do not pile up.
QString pictureFolder() {
    const QString named = qEnvironmentVariable("PARLOBOX_SCREENSHOTS");
    const QString folder =
        (named.isEmpty() ? QCoreApplication::applicationDirPath() + "/../lesson-pictures" : named) + "/lesson";
    if (named.isEmpty())
        QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    return QDir(folder).absolutePath();
}

/// The users whose names a participant's wall shows, in slot order; "-" for an empty cell.
QStringList wallOf(Participant& participant) {
    QStringList names;
    for (const auto& cell : participant.wall.currentArea()->cells())
        names.append(cell->user() ? cell->user()->account().str() : "-");
    return names;
}

/// A lesson in the moderated lecture, whose first board shows the slide deck. Helen teaches from one window in English,
/// Ann follows in the other in Chinese, and Bob and Carol sit in without windows.
class Lesson : public ClassroomTest {
protected:
    Lesson() {
        classroom.roomID = devserver::SLIDES_ROOM;
        std::cout << "Pictures of the lesson: " << m_folder.toStdString() << '\n' << std::flush;
    }

    /// A client at the login screen, with a camera and a microphone of its own.
    Participant& open(const QString& camera, const QString& tone, const QString& language) {
        Participant& participant =
            classroom.launch({.launch = "lang=" + language,
                              .media = MediaOptions{{"pattern:" + camera}, {"tone:" + tone}, false},
                              .withWindow = true});
        participant.window().resize(requestedPictureSize().value_or(WINDOW));
        return participant;
    }

    /// Both windows side by side, as the demo places them.
    void picture(const QString& step, Participant& left, Participant& right) {
        QCoreApplication::processEvents();
        // Put together in the screen's own pixels, so that a scale of 2 gives a sharp picture of the same layout.
        QPixmap one = left.window().grab();
        QPixmap two = right.window().grab();
        one.setDevicePixelRatio(1);
        two.setDevicePixelRatio(1);
        QImage both(one.width() + GUTTER + two.width(), std::max(one.height(), two.height()), QImage::Format_RGB32);
        both.fill(Qt::black);
        QPainter painter(&both);
        painter.drawPixmap(0, 0, one);
        painter.drawPixmap(one.width() + GUTTER, 0, two);
        painter.end();
        const QString path = QString("%1/%2-%3.png").arg(m_folder).arg(++m_pictures, 2, 10, QChar('0')).arg(step);
        EXPECT_TRUE(both.save(path)) << path.toStdString();
    }

    static bool showsPage(Participant& participant) {
        Board* board = participant.whiteboard.tabs.current();
        return board && !board->whiteBoardUtil.page.picture().isNull();
    }
    static Board& boardOf(Participant& participant) { return *participant.whiteboard.tabs.current(); }

    /// A drag by mouse through these points of the page.
    void draw(Participant& participant, std::initializer_list<QPointF> points) {
        auto* canvas = participant.find<PageCanvas>("whiteBoardUtil");
        ASSERT_NE(canvas, nullptr);
        const QPointF origin = canvas->mapToGlobal(QPointF(0, 0));
        const auto send = [&](QEvent::Type type, QPointF page, Qt::MouseButtons buttons) {
            const QPointF at = canvas->pixelAt(page);
            QMouseEvent event(type, at, canvas->mapTo(canvas->window(), at), origin + at,
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
            QCoreApplication::sendEvent(canvas, &event);
        };
        send(QEvent::MouseButtonPress, *points.begin(), Qt::LeftButton);
        for (const QPointF& point : points)
            send(QEvent::MouseMove, point, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, *std::prev(points.end()), Qt::NoButton);
        classroom.settle();
    }

    /// Read in the screen's own pixels, whatever its scale.
    static bool isDarkAt(Participant& participant, QPointF page) {
        auto* canvas = participant.find<PageCanvas>("whiteBoardUtil");
        if (!canvas)
            return false;
        const QImage image = canvas->grab().toImage();
        return qGray(image.pixel((canvas->pixelAt(page) * image.devicePixelRatio()).toPoint())) < 90;
    }

    /// Types a line into the chat window and sends it with its button.
    static void say(Participant& participant, const QString& text) {
        if (!participant.chat.isOpen())
            participant.click("chatButton");
        participant.type("content", text);
        participant.click("btnSend");
    }

    static QStringList chatLines(Participant& participant) {
        QStringList lines;
        for (const ChatRowPtr& row : participant.chat.rows())
            if (row->kind != ChatRow::Kind::System)
                lines.append(row->message->sendUserName.str() + ": " + row->content);
        return lines;
    }

    static bool speakerIs(Participant& viewer, Participant& speaker) {
        const UserPtr current = viewer.model().live.currentMicUser();
        return current && current->id() == speaker.id();
    }

    /// The cells of the wall that show a user whose picture has arrived.
    static long playing(Participant& viewer) {
        const WallArea* area = viewer.wall.currentArea();
        return area ? std::ranges::count_if(
                          area->cells(),
                          [](const auto& cell) { return cell->user() && cell->minVideo.picture().hasFrame(); })
                    : 0;
    }
    bool allPlay(Participant& host, Participant& ann, long count) {
        return waitUntil([&] { return playing(host) == count && playing(ann) == count; }, 20s);
    }

    void putUp(Seating& seating, std::initializer_list<Participant*> users) {
        for (Participant* user : users)
            EXPECT_TRUE(seating.hugUpVideoHandle(user->id()));
        classroom.advance(5s);
    }

    QString serveClip() {
        QFile file(classroom.server.mediaFolder() + "/clip.mp4");
        const QByteArray bytes = NumberedClip{.seconds = 20, .size = {320, 240}}.make("mp4");
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return classroom.server.httpUrl("/media/clip.mp4");
    }

private:
    QString m_folder = pictureFolder();
    int m_pictures = 0;
};

TEST_F(Lesson, FromTheLoginToEveryWall) {
    // Login: Ann types hers; Helen's client is given the same by the fixture.
    Participant& host = open("Helen", "440", "en_US");
    Participant& ann = open("Ann", "660", "zh_CN");
    ASSERT_EQ(ann.state(), STATE_VIEW_LOGIN);
    ann.type("tiRoomID", classroom.roomID);
    ann.type("tiAccount", "ann");
    ann.type("tiPassword", classroom.server.account("ann").password);
    picture("login", host, ann);
    ann.click("userLogin");
    classroom.settle();
    classroom.login(host, "host");
    Participant& bob = classroom.join("bob");
    Participant& carol = classroom.join("carol");
    classroom.advance(3s);
    for (Participant* each : {&host, &ann, &bob, &carol})
        ASSERT_EQ(each->state(), STATE_VIEW_ROOM);
    EXPECT_EQ(ann.self().account(), "ann");
    EXPECT_EQ(ann.model().live.userList.rows().size(), 4u);
    ASSERT_TRUE(waitUntil([&] { return showsPage(host) && showsPage(ann); }));
    EXPECT_EQ(boardOf(ann).fileData()->fileName, "Welcome.pdf");
    ASSERT_TRUE(waitUntil([&] { return ann.wall.serverVideoView.minVideo.picture().hasFrame(); }));
    picture("room", host, ann);

    // Chat, both ways, typed into the chat window.
    say(ann, "Good morning! 早上好");
    classroom.settle();
    say(host, "Welcome, Ann.");
    classroom.settle();
    EXPECT_THAT(chatLines(host), ElementsAre("Ann: Good morning! 早上好", "Helen Hart: Welcome, Ann."));
    EXPECT_THAT(chatLines(ann), ElementsAre("Ann: Good morning! 早上好", "Helen Hart: Welcome, Ann."));
    EXPECT_THAT(chatLines(bob), ElementsAre("Ann: Good morning! 早上好", "Helen Hart: Welcome, Ann."));
    picture("chat", host, ann);
    host.chat.close();
    ann.chat.close();

    // The floor: two hands go up, Helen gives Ann the floor, and then hands it to Bob.
    ann.click("micButton");
    classroom.settle();
    bob.stage.pressMicButton();
    classroom.settle();
    EXPECT_EQ(host.model().live.userList.find(ann.id())->onMic(), 1);
    EXPECT_EQ(host.model().live.userList.find(bob.id())->onMic(), 1);
    EXPECT_EQ(host.model().live.currentMicUser(), nullptr);
    ASSERT_NE(host.find<QWidget>("raisedHands"), nullptr);
    picture("hands-raised", host, ann);

    host.stage.floor.onMicHandle(ann.id());
    classroom.advance(3s);
    for (Participant* each : {&host, &ann, &bob, &carol})
        EXPECT_TRUE(speakerIs(*each, ann)) << each->self().account().str().toStdString();
    EXPECT_EQ(ann.self().onMic(), 2);
    EXPECT_TRUE(ann.streams.localVideo.isPublishing());
    ASSERT_TRUE(waitUntil([&] { return host.wall.micVideoView.minVideo.picture().hasFrame(); }));
    ASSERT_TRUE(waitUntil([&] { return bob.wall.micVideoView.minVideo.picture().hasFrame(); }));

    // The whiteboard over the deck: Helen and her speaker both draw on the first slide.
    host.click("btnToolBox");
    host.click("btn_wbPen");
    draw(host, {{420, 300}, {500, 360}, {580, 300}, {660, 360}});
    ann.click("btnToolBox");
    ann.click("btn_wbPen");
    ann.click("btn_wbPen");
    draw(ann, {{90, 380}, {140, 350}, {190, 340}, {240, 350}, {290, 380}});
    for (Participant* each : {&host, &ann, &bob}) {
        EXPECT_EQ(boardOf(*each).whiteBoardUtil.drawing.shapeCount(), 2) << each->self().account().str().toStdString();
        EXPECT_EQ(boardOf(*each).fileData()->currentCount, 1);
    }
    EXPECT_TRUE(isDarkAt(ann, {500, 360}));
    EXPECT_TRUE(isDarkAt(host, {190, 340}));
    picture("whiteboard-and-speaker", host, ann);

    // The next slide, for everyone, with a clean board.
    host.click("btnDown");
    classroom.settle();
    for (Participant* each : {&host, &ann, &bob}) {
        ASSERT_TRUE(waitUntil([&] { return boardOf(*each).fileData()->currentCount == 2 && showsPage(*each); }));
        EXPECT_EQ(boardOf(*each).whiteBoardUtil.drawing.shapeCount(), 0);
    }
    EXPECT_FALSE(isDarkAt(ann, {500, 360}));

    // Handing over: Bob takes Ann's place, and her camera goes off with it.
    host.stage.floor.onMicHandle(bob.id());
    classroom.advance(3s);
    for (Participant* each : {&host, &ann, &bob, &carol})
        EXPECT_TRUE(speakerIs(*each, bob)) << each->self().account().str().toStdString();
    EXPECT_EQ(ann.self().onMic(), 0);
    EXPECT_FALSE(ann.streams.localVideo.isPublishing());
    EXPECT_TRUE(bob.streams.localVideo.isPublishing());
    ASSERT_TRUE(waitUntil([&] { return ann.wall.micVideoView.minVideo.picture().hasFrame(); }));
    picture("floor-handed-over", host, ann);
    host.stage.floor.downMic(bob.id());
    classroom.advance(2s);
    EXPECT_EQ(ann.model().live.currentMicUser(), nullptr);

    // A vote, written and answered in its windows.
    host.session.appMenu.showVote();
    // Focus reaches a field only in the active window, and the option fields show their prompt until it does.
    QApplication::setActiveWindow(&host.window());
    host.type("tiVoteTitle", "Which chart was clearest?");
    host.click("addOption");
    host.click("addOption");
    QCoreApplication::sendPostedEvents();
    auto options = host.window().findChildren<QLineEdit*>("tiVoteOption");
    options.removeIf([](const QLineEdit* field) { return !field->isVisible(); });
    ASSERT_EQ(options.size(), 2);
    for (int row = 0; row < 2; ++row) {
        // As Participant::type does, for fields that share a name.
        options[row]->setFocus();
        QTest::keyClick(options[row], Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(options[row], Qt::Key_Delete);
        QInputMethodEvent typed;
        typed.setCommitString(row == 0 ? "The bars" : "The circle");
        QCoreApplication::sendEvent(options[row], &typed);
    }
    picture("vote-written", host, ann);
    host.click("voteMain");
    classroom.settle();
    ASSERT_TRUE(ann.voting.uiVoteWin.open());
    EXPECT_EQ(ann.voting.uiVoteWin.voteTitle(), "Which chart was clearest?");
    ann.click("voteItem2");
    picture("vote-ballot", host, ann);
    ann.click("vote");
    host.voting.uiVoteWin.close();
    bob.voting.uiVoteWin.choose(1);
    bob.voting.uiVoteWin.vote();
    carol.voting.uiVoteWin.choose(0);
    carol.voting.uiVoteWin.vote();
    classroom.settle();
    ASSERT_EQ(host.voting.voteOptionList().size(), 2u);
    EXPECT_EQ(host.voting.voteOptionList()[0].count, 1);
    EXPECT_EQ(host.voting.voteOptionList()[1].count, 2);
    EXPECT_TRUE(ann.voting.uiVoteResultWin.open());
    host.session.appMenu.showVote();
    ASSERT_TRUE(host.voting.uiVoteResultWin.open());
    picture("vote-result", host, ann);
    host.voting.uiVoteResultWin.end();
    classroom.settle();
    EXPECT_EQ(ann.voting.currentVote(), nullptr);
    EXPECT_FALSE(ann.voting.uiVoteResultWin.open());

    // A roll call of ten seconds, which Ann and Carol answer.
    host.session.appMenu.showRollcallWin();
    ASSERT_TRUE(host.rollcall.uiRollcallInfoWin.open());
    host.type("tiCountdown", "10");
    host.click("btnRollcall");
    classroom.settle();
    ASSERT_TRUE(ann.rollcall.uiRollcallWin.open());
    classroom.advance(2s);
    picture("rollcall", host, ann);
    ann.click("signBox");
    carol.rollcall.uiRollcallWin.sign();
    classroom.settle();
    EXPECT_FALSE(ann.rollcall.uiRollcallWin.open());
    classroom.advance(10s);
    EXPECT_EQ(host.rollcall.rollcallTotal(), 3);
    EXPECT_EQ(host.rollcall.rollcallSignTotal(), 2);
    EXPECT_FALSE(bob.rollcall.uiRollcallWin.open());
    picture("rollcall-result", host, ann);
    host.rollcall.uiRollcallInfoWin.close();
    classroom.settle();

    // The player: Helen opens a clip, and it plays for everyone.
    ShareFile clip;
    clip.id = "clip";
    clip.fileName = "Numbers";
    clip.fileType = "mp4";
    clip.url = serveClip();
    ASSERT_TRUE(host.player.playShareFile(clip));
    classroom.settle();
    for (Participant* each : {&host, &ann}) {
        EXPECT_EQ(each->model().view.panel(), Panel::Player);
        EXPECT_TRUE(waitUntil([&] { return !each->player.playerWindow.mediaPlayer().frame().isNull(); }));
    }
    classroom.advance(1s);
    picture("player", host, ann);
    host.player.playerWindow.closePlayer();
    classroom.settle();
    EXPECT_EQ(ann.model().view.panel(), Panel::WhiteBoard);
    EXPECT_EQ(ann.model().live.currentShareFile(), nullptr);

    // Discuss: Helen picks its big layout from the menu, and puts the three attendees up.
    host.click("vlBox");
    host.click("UIVideoLayout6");
    classroom.advance(3s);
    for (Participant* each : {&host, &ann, &bob, &carol})
        EXPECT_EQ(each->model().room().roomMode(), ROOM_MODE_1);
    putUp(host.stage.discuss, {&host, &ann, &bob, &carol});
    ASSERT_TRUE(allPlay(host, ann, 4));
    EXPECT_THAT(wallOf(ann), ElementsAre("host", "ann", "bob", "carol", "-", "-"));
    picture("discuss-6", host, ann);

    host.click("vlBox");
    host.click("UIVideoLayout4");
    classroom.advance(3s);
    EXPECT_EQ(ann.model().room().roomLayout(), "4");
    // A layout change takes everybody down, so Helen seats them again.
    putUp(host.stage.discuss, {&host, &ann, &bob, &carol});
    ASSERT_TRUE(allPlay(host, ann, 4));
    picture("discuss-4", host, ann);

    // Venue: the wall fills the room.
    host.click("v2Box");
    host.click("UIVideosLayout9");
    classroom.advance(3s);
    for (Participant* each : {&host, &ann, &bob, &carol})
        EXPECT_EQ(each->model().room().roomMode(), ROOM_MODE_2);
    putUp(host.stage.venue, {&host, &ann, &bob, &carol});
    EXPECT_THAT(wallOf(ann), Contains("carol"));
    ASSERT_TRUE(allPlay(host, ann, 4));
    picture("venue-9", host, ann);

    host.click("v2Box");
    host.click("UIVideosLayout4");
    classroom.advance(3s);
    EXPECT_EQ(ann.model().room().videosLayout(), "4");
    putUp(host.stage.venue, {&host, &ann, &bob, &carol});
    ASSERT_TRUE(allPlay(host, ann, 4));
    picture("venue-4", host, ann);

    // The wall of 45, which a large class fills.
    host.click("v2Box");
    host.click("UIVideosLayout45");
    classroom.advance(3s);
    EXPECT_EQ(ann.model().room().videosLayout(), "45");
    EXPECT_EQ(ann.wall.currentArea()->cells().size(), 45u);
    putUp(host.stage.venue, {&host, &ann, &bob, &carol});
    ASSERT_TRUE(allPlay(host, ann, 4));
    picture("venue-45", host, ann);

    // And back to the lecture, where the board still holds the deck.
    host.click("trainButton");
    classroom.advance(3s);
    for (Participant* each : {&host, &ann, &bob, &carol})
        EXPECT_EQ(each->model().room().roomMode(), ROOM_MODE_0);
    EXPECT_EQ(ann.wall.currentArea(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return ann.wall.serverVideoView.minVideo.picture().hasFrame(); }));
    EXPECT_TRUE(showsPage(ann));
    picture("train-again", host, ann);
}

} // namespace
} // namespace parlobox
