/*
 * Runs the video wall's widgets against a room that the fixture simulates. Tests enter a room with
 * seated users, look up the visible widgets by object name, click or hover them, and read the
 * messages sent as a result. A sent message is a request: where a widget shows the room's state,
 * the test feeds in the room's reply or checks that nothing has changed yet. Drags and window
 * geometry assume the 1280 by 768 set at construction.
 */
#include "tests/support/wall/WallFixture.h"
#include "ui/toolkit/FullScreenUtil.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/PopupLayer.h"
#include "ui/wall/PollingItems.h"
#include "ui/wall/TrainTiles.h"
#include "ui/wall/UIPollingWin.h"
#include "ui/wall/UIVideo.h"
#include "ui/wall/UIVideoLayoutArea.h"
#include "ui/wall/UIVideoLayoutMenu.h"
#include "ui/wall/UIVideoListItem.h"
#include "ui/wall/UIVideoWin.h"
#include "ui/wall/WallWindows.h"

#include <QAbstractButton>
#include <QCursor>
#include <QEnterEvent>
#include <QTest>

namespace parlobox {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class WallWidgets : public WallFixture {
protected:
    WallWidgets() {
        theme::apply();
        window.resize(1280, 768);
    }

    template <typename Widget>
    Widget* showInWindow(Widget* widget) {
        // Call this once per test, as Qt refuses a second layout on the same widget.
        window.setLayout(column({widget}));
        window.show();
        // Keyboard focus works only in an active window, and activation may arrive later.
        EXPECT_TRUE(waitUntil([&] { return window.isActiveWindow(); }));
        return widget;
    }

    template <typename Widget = QWidget>
    QList<Widget*> visible(const QString& name = {}) {
        // The default null name matches widgets of any name.
        QList<Widget*> found = window.findChildren<Widget*>(name);
        found.removeIf([](const Widget* widget) { return !widget->isVisible(); });
        return found;
    }

    // Gives null when no visible widget has the name, so tests can also use it to check that one
    // is gone.
    QWidget* named(const QString& name) { return visible(name).value(0); }

    void click(const QString& name) {
        // A failed assertion returns from this helper only; the test itself goes on.
        ASSERT_NE(named(name), nullptr) << name.toStdString();
        QTest::mouseClick(named(name), Qt::LeftButton);
    }

    /// Moves the pointer onto a tile, and returns the buttons that then show anywhere.
    QStringList hover(const QString& name) {
        // Sent directly, since the window system remembers the pointer of earlier tests.
        for (UITile* tile : visible<UITile>()) {
            QEnterEvent enter({}, {}, {});
            QEvent leave(QEvent::Leave);
            // The other tiles get a leave event, so buttons from an earlier hover do not count in
            // the result. A name without a visible tile sends leave to them all.
            QCoreApplication::sendEvent(tile, tile == named(name) ? &enter : &leave);
        }
        QStringList names;
        for (const QAbstractButton* button : visible<QAbstractButton>())
            names << button->objectName();
        return names;
    }

    void drag(QPoint from, QPoint to) {
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window.windowHandle(), to);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, to);
        // Lets layout changes posted by the drag take effect before the test measures.
        QCoreApplication::processEvents();
    }

    const WallContext context{core, streams, wall};
    QWidget window;
    PopupLayer layer{window, core.lang, core.model.metrics};
    WallWindows windows{layer, context};
};

TEST_F(WallWidgets, VenueFollowsItsLayoutAndDisplayMode) {
    showInWindow(new UIVideos(context));
    EXPECT_THAT(visible<UIVideoListItem>(), IsEmpty());

    enter(ROOM_MODE_2, "45", {seated("a", 45)});
    EXPECT_EQ(visible<UIVideoListItem>().size(), 45);
    EXPECT_EQ(named("video45")->accessibleName(), "a");
    // findChildren also returns hidden widgets, so this shows that the tiles have no buttons at
    // all before the pointer comes.
    EXPECT_THAT(window.findChildren<UIVideoLayout*>().first()->findChildren<QAbstractButton*>(), IsEmpty());

    enter(ROOM_MODE_2, "2");
    ASSERT_EQ(visible<UIVideoListItem>().size(), 2);
    const QSize kept = named("video1")->size();
    // The new mode must resize the tiles already shown, without entering the room again.
    wall.setVideoDisplayModeHandle(1);
    EXPECT_GT(named("video1")->height(), kept.height());
}

TEST_F(WallWidgets, ButtonsDependOnWhoseCellItIsAndWhoLooks) {
    showInWindow(new UIVideoLayoutArea(context, discuss, theme::WINDOW));
    enter(ROOM_MODE_1, "4", {seated("7", 1), seated("a", 2), seated("b", 3)});

    // User "7" is the one who looks, so this cell offers the publishing controls, while the cell
    // of another user offers viewing ones.
    EXPECT_THAT(hover("video1"), ElementsAre("imgPublishVideo", "imgPublishAudio", "imgSwitchCamera"));
    click("imgPublishAudio");
    EXPECT_EQ(takeSent().at(0)["red5Type"], Value("publishAudioEvent"));

    EXPECT_THAT(hover("video2"), ElementsAre("imgVideo", "imgSound", "micPublishAudio"));
    click("imgSound");
    EXPECT_FALSE(discuss.getUIVideoListItem(2)->isOpenSound());
    click("micPublishAudio");
    // The list holds the microphone request alone, so the click on the sound button before it
    // changed the tile locally and sent nothing.
    EXPECT_EQ(takeSent(), (List{Object{{"red5Type", "remoteSettingEvent"},
                                       {"settingCode", "pAudioChange"},
                                       {"settingUserID", "7"},
                                       {"settingValue", "false"},
                                       {"userID", "a"},
                                       {"settingObject", nullptr}}}));

    becomeAttendee();
    // An attendee loses the control over another user's microphone. Seat 4 is empty and has no
    // buttons for anyone.
    EXPECT_THAT(hover("video3"), ElementsAre("imgVideo", "imgSound"));
    EXPECT_THAT(hover("video4"), IsEmpty());
}

TEST_F(WallWidgets, ATileThatMovesAwayFromThePointerDropsItsButtons) {
    showInWindow(new UIVideos(context));
    enter(ROOM_MODE_2, "9", {seated("a", 5)});
    // hover() sends events but moves nothing, so the real pointer is put on the tile as well, for
    // the checks of where it lies.
    QCursor::setPos(named("video5")->mapToGlobal(named("video5")->rect().center()));
    ASSERT_THAT(hover("video5"), ElementsAre("imgVideo", "imgSound", "micPublishAudio"));

    // A little wider, the tile still lies under the pointer.
    window.resize(window.width() + 8, window.height());
    QCoreApplication::processEvents();
    EXPECT_THAT(visible<QAbstractButton>(), testing::SizeIs(3));

    // As when the wall takes a larger grid, where it lies elsewhere, while the pointer rests.
    QWidget* tile = named("video5");
    // One pixel more than its own height takes the tile clear of the pointer. The pointer itself
    // does not move, so the tile has to notice from its own change of place.
    tile->move(tile->pos() + QPoint(0, tile->height() + 1));
    EXPECT_THAT(visible<QAbstractButton>(), IsEmpty());
}

TEST_F(WallWidgets, ButtonsCanBeReachedByKeyboard) {
    showInWindow(new UIVideos(context));
    enter(ROOM_MODE_2, "4", {seated("a", 1), seated("b", 3)});
    // Setting the focus on a widget that already has it sends no event, so it is cleared first to
    // make the Tab reason arrive.
    named("video1")->clearFocus();
    named("video1")->setFocus(Qt::TabFocusReason);

    QStringList visited;
    for (int step = 0; step < 5; ++step) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        visited << window.focusWidget()->objectName();
    }

    // Three steps visit the first tile's buttons, the fourth skips the empty seat 2 and lands on
    // the next tile, and the fifth enters that tile's buttons.
    EXPECT_THAT(visited, ElementsAre("imgVideo", "imgSound", "micPublishAudio", "video3", "imgVideo"));
}

TEST_F(WallWidgets, MonitoringReplacesTheGridAndTheOwnPictureCanBePutAway) {
    becomeAttendee();
    showInWindow(new UIVideos(context));
    enter(ROOM_MODE_2, "4", {seated("a", 1)});

    model.room().monitoringFlag = 1;
    EXPECT_THAT(visible<UIVideoListItem>(), IsEmpty());
    // The buttons show while the tile is hovered, and click() finds visible widgets only.
    hover("selfVideoView");
    click("imgHide");
    EXPECT_EQ(named("selfVideoView"), nullptr);
    // Putting the own picture away must also stop the camera, not just hide the tile.
    EXPECT_FALSE(media.isCapturing());

    click("imgShow");
    EXPECT_NE(named("selfVideoView"), nullptr);
}

TEST_F(WallWidgets, VerticalSwipeSwapsTheTrainTiles) {
    const TrainTiles* tiles = showInWindow(new TrainTiles(context, theme::WINDOW));
    enter(ROOM_MODE_0);
    model.live.currentMicUser = makeUser("a");
    EXPECT_THAT(hover("micVideoView"), IsEmpty());

    // 300 across and 60 down is mainly horizontal, so nothing may swap. The next drag goes 10
    // across and 100 up, and does swap.
    drag({100, 100}, {400, 160});
    EXPECT_GT(tiles->serverVideoView->height(), tiles->micVideoView->height());
    drag({100, 700}, {110, 600});

    EXPECT_LT(tiles->serverVideoView->height(), tiles->micVideoView->height());
    // The tile had no buttons while it was the small one; it gets them on becoming the large one.
    EXPECT_THAT(hover("micVideoView"), ElementsAre("imgVideo", "imgSound"));
}

TEST_F(WallWidgets, TrainTileComesBackFromFullScreen) {
    FullScreenUtil fullScreen(layer);
    const TrainTiles* tiles = showInWindow(new TrainTiles(context, theme::WINDOW));

    tiles->serverVideoView->fullScreen(fullScreen);
    // Full screen takes the tile out of its parent, so the way back has to restore the parent too.
    EXPECT_EQ(tiles->serverVideoView->parentWidget(), &fullScreen);
    fullScreen.exitFullScreen();

    EXPECT_EQ(tiles->serverVideoView->parentWidget(), tiles);
}

TEST_F(WallWidgets, LayoutMenuMarksTheRoomsLayoutAndClosesOnAPick) {
    QWidget* anchor = showInWindow(new QWidget);
    enter(ROOM_MODE_2, "6");

    windows.showVideosLayoutMenu(anchor);
    EXPECT_EQ(visible<QAbstractButton>().size(), 12);
    click("UIVideosLayout45");

    EXPECT_EQ(takeSent().at(0)["layout"], Value("45"));
    EXPECT_THAT(visible<UIVideoLayoutMenu>(), IsEmpty());
    // The pick has only been sent. The mark stays on 6 until the room itself changes its layout.
    EXPECT_TRUE(window.findChild<QAbstractButton*>("UIVideosLayout6")->isChecked());
    EXPECT_FALSE(window.findChild<QAbstractButton*>("UIVideosLayout45")->isChecked());

    // A right other than 0 or 1 opens the menu, but a pick does nothing.
    model.self().roomAdmin = 2;
    windows.showVideoLayoutMenu(anchor);
    click("UIVideoLayout4");
    EXPECT_THAT(takeSent(), IsEmpty());
    ASSERT_THAT(visible<UIVideoLayoutMenu>(), testing::SizeIs(1));
    // The ignored pick left the menu open, so it is hidden here for the attendee's check to start
    // with none.
    visible<UIVideoLayoutMenu>().first()->hide();

    becomeAttendee();
    windows.showVideoLayoutMenu(anchor);
    EXPECT_THAT(visible<UIVideoLayoutMenu>(), IsEmpty());
}

TEST_F(WallWidgets, PollingWindowStartsAndStopsTheRotation) {
    window.show();
    enter(ROOM_MODE_1, "4");
    wall.polling.show();
    const PollingItems* items = visible<PollingItems>().first();

    // visualRect() is in viewport coordinates, so the click goes to the viewport and not to the
    // list. Row 2 is the third user, "b".
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(items->model()->index(2, 0)).center());
    click("lenBox");
    // The fourth entry of the menu is the 20 expected in the message below.
    named("UIPollingLengthMenu")->findChildren<QAbstractButton*>().at(3)->click();
    click("startStop");
    EXPECT_EQ(idsOf(wall.polling.tmpPollingList()), "b");
    EXPECT_EQ(takeSent().at(0)["pollingLength"], Value(20));

    // The same button starts and stops. It sends the end request once the room has confirmed the
    // start.
    receive("startPollingEvent", {{"pollingLength", 20}});
    click("startStop");
    EXPECT_EQ(takeSent().at(0)["red5Type"], Value("endPollingEvent"));

    click("closeBox");
    EXPECT_FALSE(wall.polling.isOpen());
    wall.polling.show();
    // Showing the window again after closing it must not leave a second one behind.
    EXPECT_EQ(visible<UIPollingWin>().size(), 1);
    core.stay.end();
    EXPECT_THAT(visible<UIPollingWin>(), IsEmpty());
}

TEST_F(WallWidgets, EnlargedWindowMinimisesRestoresAndCloses) {
    window.show();
    enter(ROOM_MODE_1, "4", {seated("a", 1), seated("b", 2)});
    discuss.openVideoWin("a");
    const UIVideoWin* win = visible<UIVideoWin>().first();
    // Centred: (1280 - 640) / 2 = 320 and (768 - 480) / 2 = 144.
    EXPECT_EQ(win->geometry(), QRect(320, 144, 640, 480));

    // A move of 630 would put x at 950, but the window stops at 1280 - 640 = 640.
    drag({640, 400}, {1270, 400});
    click("imgReset");
    QCoreApplication::processEvents();
    // Minimised, it sits in the bottom left corner: 768 - 31 = 737. Restoring brings back the
    // dragged place, not the centre.
    EXPECT_EQ(win->geometry(), QRect(0, 737, 180, 31));
    click("imgReset");
    QCoreApplication::processEvents();
    EXPECT_EQ(win->geometry(), QRect(640, 144, 640, 480));

    discuss.openVideoWin("b");
    // The second user appears in the same window object, which returns to the centre.
    EXPECT_EQ(win->geometry(), QRect(320, 144, 640, 480));
    QTest::mouseDClick(named("boxUser"), Qt::LeftButton);
    EXPECT_FALSE(win->isVisible());
    // Closing the enlarged window gives the picture back to the user's own tile.
    EXPECT_TRUE(discuss.getUIVideoListItem(2)->minVideo.showVideo);
}

} // namespace
} // namespace parlobox
