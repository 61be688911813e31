/*
 * Drives the invite picker and the visitor's listening window through complete clients that share
 * one test classroom. A test brings people in with enter(), presses tiles in the manager's picker
 * with pick(), and reads the outcome mostly from another participant's wall, so a change has to
 * travel between clients to pass. Classroom time moves only when a test advances or settles it,
 * which is why actions are followed by such a call before anything is checked. The rooms differ in
 * mode, and the same picker press means a different thing in each.
 */
#include "client/session/Session.h"
#include "client/stage/Stage.h"
#include "client/wall/Wall.h"
#include "tests/support/classroom/Classroom.h"
#include "ui/session/UIMain.h"
#include "ui/stage/UIListeningWin.h"
#include "ui/stage/UIUserPickerWin.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Placeholder.h"
#include "ui/wall/PollingItems.h"

#include <QTest>

namespace parlobox {
namespace {

class StageWindows : public ClassroomTest {
protected:
    Participant& enter(const QString& account, const QString& roomID) {
        // The room has to be set before join(), which is given just the account. A later enter()
        // may name another room, as the floor button test does.
        classroom.roomID = roomID;
        Participant& participant = classroom.join(account, {.withWindow = true});
        classroom.advance(3s);
        return participant;
    }

    /// Presses the tile of the user with this name in the open picker.
    void pick(Participant& manager, const QString& name) {
        // The picker must already be open in this manager's window. A failed assertion here leaves
        // this helper alone; the calling test carries on.
        auto* items = manager.find<PollingItems>("userWinTile");
        ASSERT_NE(items, nullptr);
        for (int row = 0; row < items->model()->rowCount(); ++row) {
            const QModelIndex index = items->model()->index(row, 0);
            if (index.data().toString() == name) {
                // Item views take mouse input on their viewport, and visualRect() is in viewport
                // coordinates, so the click goes there and not to the view itself.
                QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualRect(index).center());
                classroom.advance(3s);
                // Stops at the first match, so of two users with the same name just the upper tile
                // is pressed.
                return;
            }
        }
        ADD_FAILURE() << "No tile of " << name.toStdString();
    }

    // False also when no picker is open, so a false result alone does not prove that tiles are
    // listed.
    static bool showsEmpty(Participant& manager) {
        auto* picker = manager.find<UIUserPickerWin>();
        return picker && picker->findChild<Placeholder*>()->isVisible();
    }

    // Lists the cells in order with "-" for a free one, so positions count: Ann alone in the
    // second of six cells gives "- Ann - - - -".
    static QString wallOf(Participant& participant) {
        QStringList names;
        for (const auto& cell : participant.wall.currentArea()->cells())
            names << (cell->user() ? cell->user()->name().str() : "-");
        return names.join(' ');
    }
};

TEST_F(StageWindows, TheInviteButtonOpensThePickerOfTheRoomsMode) {
    Participant& host = enter("host", "202");
    host.click("inviteButton");
    ASSERT_NE(host.find<UIUserPickerWin>(), nullptr);
    EXPECT_FALSE(showsEmpty(host)) << "The host himself is listed";

    Participant& ann = enter("ann", "202");
    Participant& bob = enter("bob", "202");
    // The picker was opened before Ann and Bob came, so a count of three, host included, shows
    // that an open picker takes in arrivals.
    EXPECT_EQ(host.stage.picker.items().size(), 3);

    pick(host, "Ann");
    pick(host, "Bob");
    // Read from Bob's client, not the host's, to show that the host's presses reached the others.
    EXPECT_EQ(wallOf(bob), "Ann Bob - - - -");
    EXPECT_EQ(host.stage.picker.markedCount(), 2);
    host.screenshot("picker-discuss");

    // A second press takes the user off again.
    pick(host, "Ann");
    // Taking Ann off leaves a gap in the first cell; Bob keeps the second and does not move up.
    EXPECT_EQ(wallOf(ann), "- Bob - - - -");
    EXPECT_EQ(host.stage.picker.markedCount(), 1);

    // Closing has to end both the picker's open state in the stage and its widget in the window.
    host.find<UIUserPickerWin>()->closeBox()->click();
    EXPECT_FALSE(host.stage.picker.isOpen());
    EXPECT_EQ(host.find<UIUserPickerWin>(), nullptr);
}

TEST_F(StageWindows, PeopleComingAndGoingLeaveThePickersCurrentTileWhereItWas) {
    Participant& host = enter("host", "202");
    Participant& ann = enter("ann", "202");
    enter("bob", "202");
    host.click("inviteButton");
    auto* items = host.find<PollingItems>("userWinTile");
    ASSERT_NE(items, nullptr);
    // Read afresh at each call, because rows come and go during the test.
    const auto names = [items] {
        QStringList names;
        for (int row = 0; row < items->model()->rowCount(); ++row)
            names << items->model()->index(row, 0).data().toString();
        return names;
    };
    // Compares the current tile by name, since its row number may change when others enter or
    // leave.
    const auto current = [items] { return items->currentIndex().data().toString(); };
    items->setCurrentIndex(items->model()->index(int(names().indexOf("Bob")), 0));
    ASSERT_EQ(current(), "Bob");

    enter("carol", "202");
    EXPECT_EQ(current(), "Bob");
    classroom.remove(ann);
    EXPECT_EQ(current(), "Bob");
    EXPECT_THAT(names(), testing::UnorderedElementsAre("Helen Hart", "Bob", "Carol"));
}

TEST_F(StageWindows, TheVenuePickerPutsUsersUpAndTakesThemDown) {
    Participant& host = enter("host", "302");
    Participant& ann = enter("ann", "302");
    host.click("inviteButton");
    pick(host, "Ann");
    // Looks Ann up by id in the area on her own client, so her position does not matter here.
    EXPECT_TRUE(ann.wall.uiVideosLayoutArea.checkExistVideoUser(ann.id()));
    EXPECT_EQ(host.stage.picker.markedCount(), 1);
    host.screenshot("picker-venue");

    pick(host, "Ann");
    EXPECT_FALSE(ann.wall.uiVideosLayoutArea.checkExistVideoUser(ann.id()));
    EXPECT_EQ(host.stage.picker.markedCount(), 0);
}

TEST_F(StageWindows, TheTrainPickerGivesAndTakesTheFloor) {
    Participant& host = enter("host", "102");
    host.click("inviteButton");
    // In this room the host is not listed, so alone he sees the placeholder, unlike in room 202.
    EXPECT_TRUE(showsEmpty(host)) << "Nobody to give the floor to yet";

    Participant& ann = enter("ann", "102");
    EXPECT_FALSE(showsEmpty(host));
    ann.click("micButton");
    classroom.advance(3s);
    host.click("inviteButton");
    auto* items = host.find<PollingItems>("userWinTile");
    ASSERT_NE(items, nullptr);
    // Row 0 must be Ann: she is the sole attendee and the host has no tile. Her state is read from
    // the accessible description, which goes from queued to speaking once she is picked.
    EXPECT_EQ(items->model()->index(0, 0).data(Qt::AccessibleDescriptionRole), host.text("UIUserOneListWin_Queued"));

    pick(host, "Ann");
    EXPECT_TRUE(ann.wall.micVideoView.shows(ann.id()));
    EXPECT_EQ(items->model()->index(0, 0).data(Qt::AccessibleDescriptionRole), host.text("UIUserOneListWin_Speaking"));
    host.screenshot("picker-train");

    pick(host, "Ann");
    ASSERT_EQ(host.alerts.size(), 1) << "Ending a turn is asked first";
    // The second press merely raises the question; the turn ends when the yes answer is run and
    // time moves on.
    host.alerts.back().yesResult();
    classroom.advance(3s);
    EXPECT_FALSE(ann.wall.micVideoView.user());
}

TEST_F(StageWindows, APlainUserIsOfferedNeitherTheInviteButtonNorAFloorButtonThatActs) {
    Participant& ann = enter("ann", "202");
    EXPECT_EQ(ann.find<QWidget>("inviteButton"), nullptr);
    const auto* mic = ann.find<QWidget>("micButton");
    ASSERT_NE(mic, nullptr);
    EXPECT_FALSE(mic->isEnabled()) << "The wall is the manager's to fill";

    // Room 201 is the counterpart: there a plain user's own press puts him on the wall.
    Participant& bob = enter("bob", "201");
    EXPECT_NE(bob.find<QWidget>("micButton"), nullptr);
    bob.click("micButton");
    classroom.advance(3s);
    EXPECT_TRUE(bob.wall.shownUser(bob.id()));
}

TEST_F(StageWindows, AVisitorSeesHisTimeRunOutAndLeavesByTheCloseBox) {
    enter("host", "101");
    // launch() starts a client without entering a room, so the test fills in the login form
    // itself, room and account first, then logs in as a visitor.
    Participant& visitor = classroom.launch({.withWindow = true});
    visitor.session.loginForm.roomID = "101";
    visitor.session.loginForm.account = "Guest";
    visitor.session.loginForm.loginAsVisitor();
    classroom.settle();
    ASSERT_EQ(visitor.self().visitor(), 1);
    EXPECT_EQ(visitor.find<UIListeningWin>(), nullptr);

    classroom.inject("listenEvent", {{"listenFlag", 1}, {"listenTime", 90}, {"operatorType", "isServer"}});
    auto* window = visitor.find<UIListeningWin>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->size(), QSize(250, 150));
    // Nothing of the text is cut off to make it so.
    auto* detail = window->findChild<Label*>("detail");
    ASSERT_NE(detail, nullptr);
    EXPECT_GE(detail->height(), detail->heightForWidth(detail->width()));
    EXPECT_LE(detail->mapTo(window, detail->rect().bottomLeft()).y(), window->height());
    const QPoint home = window->pos();
    classroom.advance(40s);
    // 90 seconds less the 40 advanced leaves 50.
    EXPECT_EQ(window->findChild<Label*>("listenTime")->text(), "00:50");
    visitor.screenshot("listening");

    // Off and on again: a new count, back where the window first stood.
    window->move(home + QPoint(30, 40));
    // Ending listen mode hides the window without destroying it; the same pointer is used again
    // below.
    classroom.inject("listenEvent", {{"listenFlag", 0}, {"operatorType", "isServer"}});
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(visitor.state(), STATE_VIEW_ROOM) << "Listen mode ending keeps the visitor";
    classroom.inject("listenEvent", {{"listenFlag", 1}, {"listenTime", 90}, {"operatorType", "isServer"}});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->pos(), home);
    EXPECT_EQ(window->size(), QSize(250, 150));
    // The count starts over from 90 seconds rather than resuming at 00:50.
    EXPECT_EQ(window->findChild<Label*>("listenTime")->text(), "01:30");

    // Closing it leaves the room, so on a desktop Escape passes it by: first the chat, then the question.
    const auto pressEscape = [&visitor] {
        // A key goes to the widget that has the focus; with none, focusWidget() is null and the
        // window itself gets it.
        QWidget* focus = visitor.window().focusWidget();
        QTest::keyClick(focus ? focus : static_cast<QWidget*>(&visitor.window()), Qt::Key_Escape);
        QCoreApplication::processEvents();
    };
    visitor.click("chatButton");
    // The first Escape is used up by the open chat and raises no question. The second asks about
    // leaving, and the third leaves the visitor in the room with the listening window still
    // showing.
    pressEscape();
    EXPECT_THAT(visitor.alerts, testing::IsEmpty());
    pressEscape();
    ASSERT_EQ(visitor.alerts.size(), 1);
    EXPECT_EQ(visitor.alerts[0].msg, visitor.text("QMLiveClient_WhetherExitRoom"));
    pressEscape();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(visitor.state(), STATE_VIEW_ROOM);

    window->closeBox()->click();
    classroom.settle();
    EXPECT_FALSE(window->isVisible());
    // Leaving this way ends in the connection error view, with the exit text given as the reason.
    EXPECT_EQ(visitor.state(), STATE_VIEW_CONNECTERROR);
    EXPECT_EQ(visitor.model().connections.red5ConnectError(), visitor.text("UIListeningWin_Exit"));
}

} // namespace
} // namespace parlobox
