/*
 * Checks what the player's screens paint and how a picture moves between its window and full
 * screen. The clip carries a frame number in each picture, so grabbing a widget proves that it
 * really plays. serve() puts bytes on the classroom's server, and the address goes to open() for
 * the room's file or to the portal's call for the on-demand player. Decoding takes real time, so
 * playing and failing are polled.
 */
#include "client/player/Player.h"
#include "client/session/Session.h"
#include "tests/support/classroom/Classroom.h"
#include "tests/support/media/FrameNumber.h"
#include "tests/support/media/NumberedClip.h"
#include "ui/player/PlayerWindowLayout.h"
#include "ui/player/UIDibblingWindow.h"
#include "ui/player/UIPlayer.h"
#include "ui/session/UIMain.h"
#include "ui/toolkit/Placeholder.h"

#include <QAbstractButton>
#include <QFile>
#include <QTest>

namespace parlobox {
namespace {

using State = MediaPlayer::State;

class PlayerScreens : public ClassroomTest {
protected:
    // Returns a value, so it can only use an EXPECT, and a failed write is reported while the test
    // runs on. The file is closed on return, before anybody can ask for the address.
    QString serve(const QString& name, const QByteArray& bytes) {
        QFile file(classroom.server.mediaFolder() + '/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return classroom.server.httpUrl("/media/" + name);
    }
    // The id is the same each time, so a second file in one test differs from the first only by
    // its type and address.
    void open(Participant& presenter, const QString& fileType, const QString& url) {
        ShareFile file;
        file.id = "1";
        file.fileType = fileType;
        file.url = url;
        presenter.player.playShareFile(file);
        classroom.settle();
    }
    /// Whether the painted widget shows the clip's pictures, moving on.
    static bool showsClip(QWidget& widget) {
        std::optional<int> first;
        return waitUntil([&] {
            const std::optional<int> number = readFrameNumber(widget.grab().toImage());
            // The first readable number is kept as the start. If the grabs give nothing, 12, 14
            // and 15, the start is 12 and the fourth grab succeeds with a distance of 3. A still
            // picture never gets there.
            first = first ? first : number;
            return first && number && *number - *first >= 3;
        });
    }

    const QByteArray clip = NumberedClip{.seconds = 30}.make("mp4");
};

TEST_F(PlayerScreens, TheAreaFollowsTheRoomsFileInBothLanguages) {
    for (const auto& [lang, account] : {std::pair{"en_US", "host"}, {"zh_CN", "manager"}}) {
        SCOPED_TRACE(lang);
        Participant& host = classroom.join(account, {.launch = QString("lang=") + lang, .withWindow = true});
        host.window().resize(1280, 768);
        classroom.advance(3s);
        // The panel is switched by hand, since no file has been opened yet that could bring it up.
        host.model().view.panel = Panel::Player;
        host.screenshot(QString("player-empty-") + lang);
        ASSERT_NE(host.find<Placeholder>("playerEmpty"), nullptr) << host.state();

        open(host, "mp4", serve("clip.mp4", clip));
        auto* picture = host.find<MediaContainer>("mediaContainer");
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(showsClip(*picture));
        EXPECT_EQ(host.find<QWidget>("playerControlBox"), nullptr) << "a video starts without the control bar";
        QTest::mouseClick(picture, Qt::LeftButton);
        ASSERT_NE(host.find<QWidget>("playerControlBox"), nullptr);
        host.screenshot(QString("player-playing-") + lang);

        host.click("playerFullScreen");
        EXPECT_EQ(host.find<QWidget>("uiTop"), nullptr);
        // The window keeps its size, so this full screen only lets the picture fill the window.
        // The width check shows that it really does.
        EXPECT_EQ(picture->window()->size(), QSize(1280, 768));
        EXPECT_GT(picture->width(), 1200);
        host.screenshot(QString("player-fullscreen-") + lang);
        host.click("playerFullScreen");
        EXPECT_FALSE(host.model().view.fullScreenFlag());

        host.click("volumeBox");
        ASSERT_NE(host.find<QWidget>("uiVolumeVSlider"), nullptr);
        host.screenshot(QString("player-volume-") + lang);

        // These 5000 bytes are served under a video's name but hold no video, so the player gets
        // its file and must fail on the content.
        open(host, "mp4", serve("noise.mp4", QByteArray("noise").repeated(1000)));
        EXPECT_EQ(host.find<QWidget>("uiVolumeVSlider"), nullptr) << "a new file hides the volume";
        ASSERT_TRUE(waitUntil([&] { return host.player.playerWindow.playerState() == State::Failed; }));
        host.screenshot(QString("player-failed-") + lang);

        // The bytes are still the playable clip, so the placeholder appears because of the
        // declared type and name and not because of a damaged file.
        open(host, "swf", serve("game.swf", clip));
        ASSERT_NE(host.find<Placeholder>("playerNotShown"), nullptr);
        host.screenshot(QString("player-movie-") + lang);

        // Closing the placeholder takes the file from the room as well, and the view falls back to
        // the whiteboard.
        host.click("closeNotShown");
        classroom.settle();
        EXPECT_EQ(host.model().live.currentShareFile(), nullptr);
        EXPECT_EQ(host.model().view.panel(), Panel::WhiteBoard);
        // Leaves and is removed before the next language starts, so the two rounds never have two
        // presenters in one room.
        host.session.exit.leaveRoom();
        classroom.remove(host);
    }
}

TEST_F(PlayerScreens, ThePortalsVideoPlaysGoesFullScreenAndComesBack) {
    const QString url = serve("lecture.mp4", clip);
    for (const char* lang : {"en_US", "zh_CN"}) {
        SCOPED_TRACE(lang);
        Participant& ann = classroom.launch({.launch = QString("lang=") + lang, .withWindow = true});
        ann.window().resize(1280, 768);
        ann.session.portal.jsCallAsDemand(url);
        auto* window = ann.find<UIDibblingWindow>("demandPlayer");
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(ann.find<UIDibblingWindow>("dibblingWindowLayout"), nullptr) << "the on-demand window stays closed";
        auto* picture = window->findChild<MediaContainer*>();
        EXPECT_TRUE(showsClip(*picture));
        QTest::mouseClick(picture, Qt::LeftButton);
        QTest::mouseClick(picture, Qt::LeftButton);
        ann.screenshot(QString("demand-") + lang);

        ann.click("df");
        EXPECT_TRUE(ann.window().isFullScreen());
        // The picture widget itself moves to another window and back. The pointer taken before
        // stays valid, and window() tells where the picture is now.
        EXPECT_EQ(picture->window()->size(), ann.window().size());
        EXPECT_GT(picture->width(), window->width());
        EXPECT_FALSE(window->isVisible()) << "the emptied window would cover the picture";
        ann.screenshot(QString("demand-fullscreen-") + lang);
        ann.click("exitFullScreen");
        EXPECT_FALSE(ann.window().isFullScreen());
        EXPECT_TRUE(window->isAncestorOf(picture));
        EXPECT_TRUE(window->isVisible());

        ann.click("closePlayer");
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(ann.player.demandWindow.playerState(), State::Empty);
        // Each language launches its own participant, so this one goes before the next round.
        classroom.remove(ann);
    }
}

TEST_F(PlayerScreens, TheOnDemandWindowsFullScreenButtonDoesNothing) {
    Participant& host = classroom.join("host", {.withWindow = true});
    const QString url = serve("clip.mp4", clip);
    open(host, "mp4", url);
    // Kept to compare at the end: closing the other window must leave this very object as the
    // room's file.
    const ShareFilePtr roomFile = host.model().live.currentShareFile();
    ASSERT_NE(roomFile, nullptr);

    // Nothing in the room opens the window; the test does.
    host.player.currentDibbling = std::make_shared<ShareFile>();
    auto* window = host.find<UIDibblingWindow>("dibblingWindowLayout");
    ASSERT_TRUE(window->isVisible());
    host.click("df");
    EXPECT_FALSE(host.window().isFullScreen());
    EXPECT_TRUE(window->isAncestorOf(window->findChild<MediaContainer*>()));

    // The room's player has a close button too.
    auto* close = window->findChild<QAbstractButton*>("closePlayer");
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    classroom.settle();
    EXPECT_FALSE(window->isVisible());
    // Closing clears the on-demand file, which is separate from the room's file checked next.
    EXPECT_EQ(host.player.currentDibbling(), nullptr);
    EXPECT_EQ(host.model().live.currentShareFile(), roomFile) << "the room's file stays";
}

} // namespace
} // namespace parlobox
