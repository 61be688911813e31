/*
 * Runs the room's window for hosts and attendees, and checks what it shows, which windows its
 * controls open and close, and what reaches the server and the other clients. A test joins its
 * participants to the shared classroom, presses controls by object name, then reads back the
 * widgets, the models or the server's journal. Time has to be advanced after a join before any
 * control is pressed, because the room is at first only a loading screen. Where a result has to
 * travel through the server, classroom.settle() comes between the press and the check.
 */
#include "client/chat/Chat.h"
#include "client/session/Session.h"
#include "client/stage/Stage.h"
#include "client/vote/Voting.h"
#include "client/wall/Wall.h"
#include "tests/support/classroom/Classroom.h"
#include "ui/room/ConnectionBanner.h"
#include "ui/room/UIAppMenu.h"
#include "ui/session/UIMain.h"
#include "ui/toolkit/Buttons.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace parlobox {
namespace {

using testing::Contains;

class RoomScreen : public ClassroomTest {
protected:
    // Returns while the room is still loading; the caller advances the time. The fixed window size
    // keeps the checks for cut text and the screenshots on one layout.
    Participant& enter(const QString& account, const QString& lang) {
        Participant& participant = classroom.join(account, {.launch = "lang=" + lang, .withWindow = true});
        participant.window().resize(1280, 768);
        return participant;
    }

    // Finds a menu entry by its translated text in the participant's own language, so it works
    // only while the menu exists. The result is null both without a menu and when no entry has
    // that text.
    static QAbstractButton* entry(Participant& participant, const QString& key) {
        auto* menu = participant.find<UIAppMenu>();
        if (!menu)
            return nullptr;
        for (auto* button : menu->findChildren<QAbstractButton*>())
            if (button->text() == participant.text(key))
                return button;
        return nullptr;
    }

    // Lists visible windows by their own class names, though they are picked by their base
    // classes: a UIAppMenu appears as "parlobox::UIAppMenu". The order is that of the widget tree
    // and not of the stacking, so callers look for a name and not for a position.
    static QStringList openWindows(Participant& participant) {
        QStringList open;
        for (QWidget* widget : participant.window().findChildren<QWidget*>())
            if (widget->isVisible() &&
                (widget->inherits("parlobox::ResizeWindow") || widget->inherits("parlobox::PopupWindow")))
                open.push_back(widget->metaObject()->className());
        return open;
    }

    /// As a user presses it: to the control that has the focus.
    static void pressEscape(Participant& participant) {
        QWidget* focus = participant.window().focusWidget();
        QTest::keyClick(focus ? focus : &participant.window(), Qt::Key_Escape);
    }

    /// Texts that their labels or buttons cut short.
    static QStringList clipped(Participant& participant) {
        QStringList cut;
        for (auto* button : participant.window().findChildren<QAbstractButton*>()) {
            // Compares the bare text width with the whole button: a text of 120 in a button of 100
            // is reported, while room taken by padding or an icon is not considered.
            if (button->isVisible() && !button->text().isEmpty() &&
                button->fontMetrics().horizontalAdvance(button->text()) > button->width())
                cut.push_back(button->objectName() + ": " + button->text());
        }
        return cut;
    }
};

TEST_F(RoomScreen, ShowsThatItIsLoadingUntilTheRoomIsRevealed) {
    Participant& ann = enter("ann", "en_US");
    EXPECT_NE(ann.find<QWidget>("roomLoading"), nullptr);
    EXPECT_EQ(ann.find<QWidget>("uiBox"), nullptr);
    ann.screenshot("room-loading-en_US");
    // The loading checks above must run before this, since the advance is what lets the room
    // replace the loading screen.
    classroom.advance(3s);
    EXPECT_EQ(ann.find<QWidget>("roomLoading"), nullptr);
    EXPECT_NE(ann.find<QWidget>("uiBox"), nullptr);
}

TEST_F(RoomScreen, FitsBothLanguagesForHostAndAttendee) {
    for (const char* lang : {"en_US", "zh_CN"}) {
        Participant& host = enter("host", lang);
        Participant& ann = enter("ann", lang);
        classroom.advance(3s);
        for (const auto& [participant, role] : {std::pair{&host, "host"}, {&ann, "attendee"}}) {
            SCOPED_TRACE(std::string(role) + ' ' + lang);
            ASSERT_NE(participant->find<QWidget>("uiBox"), nullptr);
            EXPECT_THAT(clipped(*participant), testing::IsEmpty());
            participant->screenshot(QString("room-%1-%2").arg(role, lang));
            participant->click("acBox");
            EXPECT_THAT(clipped(*participant), testing::IsEmpty());
            participant->screenshot(QString("app-menu-%1-%2").arg(role, lang));
        }
        // Both leave and are removed so that the same two accounts can join afresh in the next
        // language.
        host.session.exit.leaveRoom();
        ann.session.exit.leaveRoom();
        classroom.remove(host);
        classroom.remove(ann);
    }
}

TEST_F(RoomScreen, EveryWindowAndMenuOfTheHostFitsBothLanguages) {
    // The room has to be chosen before enter() joins it.
    classroom.roomID = "202";
    for (const char* lang : {"en_US", "zh_CN"}) {
        Participant& host = enter("host", lang);
        classroom.advance(3s);
        // Each opens from the room's own controls, and is closed before the next opens.
        const std::pair<const char*, std::vector<const char*>> scenes[] = {
            {"layout-menu-discuss", {"vlBox"}},
            {"layout-menu-venue", {"v2Box"}},
            {"settings", {"acBox", "UIAppMenu_Settings"}},
            {"polling", {"acBox", "UIAppMenu_Polling"}},
            {"files-remote", {"filesButton", "remoteButton"}},
            // The Back key asks before it leaves.
            {"leave-question", {"Escape"}},
        };
        for (const auto& [scene, clicks] : scenes) {
            SCOPED_TRACE(std::string(scene) + ' ' + lang);
            for (const QString control : clicks) {
                // This name stands for the key and not for a control to be clicked.
                if (control == "Escape")
                    QTest::keyClick(&host.window(), Qt::Key_Escape);
                else
                    host.click(control);
            }
            EXPECT_FALSE(openWindows(host).isEmpty());
            EXPECT_THAT(clipped(host), testing::IsEmpty());
            host.screenshot(QString("%1-%2").arg(scene, lang));
            // Each closes by its own close box where it has one; menus close by Escape.
            for (int window = 0; window < 3 && !openWindows(host).isEmpty(); ++window) {
                if (host.find<QAbstractButton>("closeBox"))
                    host.click("closeBox");
                else
                    QTest::keyClick(&host.window(), Qt::Key_Escape);
            }
            // The loop above gives up after three tries, so a window that will not close fails
            // here instead of holding the test forever.
            EXPECT_THAT(openWindows(host), testing::IsEmpty());
        }
        classroom.remove(host);
    }
}

TEST_F(RoomScreen, WithDirectVideoTheBannerFollowsTheOnePeerToPeerConnection) {
    // The server's setting and the address for direct video are both in place before ann joins, so
    // that her first connections already follow them.
    classroom.server.settings().config.set("rtmptVideoType", "0");
    classroom.deployment.rtmfpVideo = classroom.server.rtmfpUrl();
    Participant& ann = enter("ann", "en_US");
    classroom.advance(3s);
    // A missing banner and a banner without text both read as empty, so an empty result means that
    // no message is shown.
    const auto bannerText = [&ann]() -> QString {
        const auto* banner = ann.find<ConnectionBanner>();
        return banner ? banner->findChild<QLabel*>()->text() : QString();
    };
    EXPECT_EQ(bannerText(), "");

    ann.session.connections.videoDisconnect();
    // No time passes between the loss and this check: the banner has to follow the connection at
    // once.
    EXPECT_EQ(bannerText(), ann.text("UIRoom_RestoringVideo"));
    classroom.advance(6s);
    // The advance alone does not prove the connection is back, so the test waits for the model to
    // report it before it expects the banner to be gone.
    ASSERT_TRUE(waitUntil([&] { return ann.model().connections.videoConnectOK(); }));
    EXPECT_EQ(bannerText(), "");
}

TEST_F(RoomScreen, OnADesktopEscapeClosesTheTopWindowBeforeItAsksToLeave) {
    Participant& host = enter("host", "en_US");
    classroom.advance(3s);
    // Each is opened over the last by the room's own controls; Escape then takes them away from the top.
    const std::pair<std::vector<const char*>, QStringList> scenes[] = {
        {{"chatButton", "inviteButton"}, {"parlobox::UIUserPickerWin", "parlobox::UIMessageWin"}},
        {{"filesButton", "uploadButton", "chooseFile"},
         {"parlobox::UIShareFileBrowseWin", "parlobox::UIShareFileLocalWin"}},
        {{"acBox"}, {"parlobox::UIAppMenu"}},
    };
    for (const auto& [clicks, closing] : scenes) {
        SCOPED_TRACE(clicks.front());
        for (const char* control : clicks)
            host.click(control);
        // The names run from the top window down. In the first scene the user picker goes first,
        // and the next round then asserts that the message window under it is still open, so one
        // Escape may close only one window.
        for (const QString& top : closing) {
            ASSERT_THAT(openWindows(host), Contains(top));
            pressEscape(host);
            EXPECT_THAT(openWindows(host), testing::Not(Contains(top)));
        }
        EXPECT_THAT(openWindows(host), testing::IsEmpty());
        // A leave question here would mean that an Escape meant for a window had also acted as the
        // Back key.
        EXPECT_THAT(host.alerts, testing::IsEmpty());
    }

    // With nothing open it is the Back key, whose question Escape closes again.
    pressEscape(host);
    ASSERT_EQ(host.alerts.size(), 1);
    EXPECT_EQ(host.alerts[0].msg, host.text("QMLiveClient_WhetherExitRoom"));
    pressEscape(host);
    EXPECT_THAT(openWindows(host), testing::IsEmpty());
    // Escape on the question counts as a no: the host is still in the room.
    EXPECT_EQ(host.state(), STATE_VIEW_ROOM);

    // On a phone Escape stands for the Back key itself, and asks at once.
    Participant& ann = classroom.join(
        "ann", {.device = {.runtimeVersion = "AND 1", .os = "Phone", .screen = {720, 1280}}, .withWindow = true});
    classroom.advance(3s);
    ann.click("chatButton");
    pressEscape(ann);
    // The message window stays open under the question, unlike on the desktop, where the same key
    // would have closed it.
    EXPECT_THAT(openWindows(ann), Contains("parlobox::UIMessageWin"));
    ASSERT_EQ(ann.alerts.size(), 1);
    EXPECT_EQ(ann.alerts[0].msg, ann.text("QMLiveClient_WhetherExitRoom"));
}

TEST_F(RoomScreen, TheFirstWindowFitsASmallScreenWithNothingCut) {
    // One screen to try: the area a window may use, and the height the top bar must come out at.
    // The second area starts 27 pixels down, so a window placed at the very top would stick out of
    // it.
    struct Case {
        const char* account;
        QRect available;
        int topHeight;
    };
    const Case cases[] = {
        {"ann", {0, 0, 1024, 640}, 85},
        {"bob", {0, 27, 1366, 741}, 102},
    };
    for (const Case& each : cases) {
        Participant& participant =
            classroom.join(each.account, {.device = {.available = each.available}, .withWindow = true});
        classroom.advance(3s);
        UIMain& window = participant.window();
        SCOPED_TRACE(each.account);
        // Its frame too: this window system draws one of 2 pixels.
        EXPECT_TRUE(each.available.contains(window.frameGeometry())) << window.frameGeometry().y();
        // The window has to fill the height exactly and not merely fit: for bob the frame runs
        // from row 27 to row 767, which is 741 rows.
        EXPECT_EQ(window.frameGeometry().height(), each.available.height());
        EXPECT_LE(window.minimumHeight(), window.height());
        const Metrics& metrics = participant.model().metrics;
        // The layout is worked out from these metrics, so they must agree with the size the window
        // really got.
        EXPECT_EQ(QSize(toInt(metrics.roomWidth()), toInt(metrics.roomHeight())), window.size());
        EXPECT_EQ(metrics.topHeight(), each.topHeight);

        // The floor bar and the chat's entry are wholly inside.
        participant.click("chatButton");
        for (const char* name : {"content", "btnSend", "micButton"}) {
            const QWidget* widget = participant.find<QWidget>(name);
            ASSERT_NE(widget, nullptr) << name;
            // The widget's rectangle is moved into window coordinates first; one pixel beyond an
            // edge is enough to fail.
            EXPECT_TRUE(window.rect().contains(QRect(widget->mapTo(&window, QPoint()), widget->size()))) << name;
        }
    }
}

// The tools menu hangs over its button's bottom line, the layout menus start right below theirs.
TEST_F(RoomScreen, TheTopBarsMenusOpenAtTheirButtons) {
    Participant& host = enter("host", "en_US");
    classroom.advance(3s);
    struct Case {
        const char* box;
        const char* menu;
        // Rows of the button that the menu covers.
        int overlap;
    };
    for (const Case& each : {Case{"acBox", "parlobox::UIAppMenu", 1}, Case{"vlBox", "parlobox::UIVideoLayoutMenu", 0},
                             Case{"v2Box", "parlobox::UIVideoLayoutMenu", 0}}) {
        SCOPED_TRACE(each.box);
        host.click(each.box);
        QWidget* menu = nullptr;
        for (QWidget* widget : host.window().findChildren<QWidget*>())
            if (widget->isVisible() && widget->inherits(each.menu))
                menu = widget;
        ASSERT_NE(menu, nullptr);
        const auto* box = host.find<QWidget>(each.box);
        const QRect anchor(box->mapTo(&host.window(), QPoint()), box->size());
        // QRect::bottom() is the last row inside, so adding 1 gives the first row below. For a
        // button at 10 with a height of 40, bottom() is 49: a layout menu starts at 50 and the
        // tools menu at 49.
        EXPECT_EQ(menu->mapTo(&host.window(), QPoint()).y(), anchor.bottom() + 1 - each.overlap);
        EXPECT_GE(menu->width(), anchor.width());
        host.screenshot(QString("top-menu-%1").arg(each.box));
        // Both layout buttons open the same class of menu, so a menu left visible could be taken
        // for the next one by the search above.
        menu->hide();
    }
}

TEST_F(RoomScreen, TheFloorBarOffersEachHisOwnControls) {
    Participant& host = enter("host", "en_US");
    Participant& ann = enter("ann", "en_US");
    classroom.advance(3s);
    EXPECT_EQ(host.find<QWidget>("micButton"), nullptr);
    EXPECT_NE(host.find<QWidget>("inviteButton"), nullptr);
    EXPECT_EQ(host.find<QLabel>("speakers")->text(), host.text("FloorStatus_OwnTeaching"));
    EXPECT_EQ(ann.find<QWidget>("inviteButton"), nullptr);

    ann.click("micButton");
    classroom.settle();
    // The room gives the floor to the first raised hand.
    EXPECT_EQ(classroom.server.journal().messages("queueMicEvent").size(), 1);
    // With nobody else waiting, raising a hand is enough to become the speaker, and the same
    // button then serves to stop.
    EXPECT_TRUE(ann.model().isSelf(ann.model().live.currentMicUser()));
    EXPECT_EQ(ann.find<QAbstractButton>("micButton")->text(), ann.text("UIRight_StopSpeaking"));
    ann.screenshot("room-speaking-en_US");
    ann.click("micButton");
    classroom.settle();
    EXPECT_EQ(ann.model().live.currentMicUser(), nullptr);
    EXPECT_EQ(ann.find<QAbstractButton>("micButton")->text(), ann.text("UIRight_RaiseHand"));

    host.click("inviteButton");
    EXPECT_TRUE(host.stage.picker.isOpen());

    // A room that lets nobody put himself forward says so by a disabled button.
    ann.model().roomInfo.limitQueueMicFlag = 1;
    ann.model().room().roomMode = ROOM_MODE_1;
    // The mode is set to 1 and back to 0 so that it surely changes after the flag was set,
    // whatever it was before. Setting 0 alone might change nothing and leave the button as it was.
    ann.model().room().roomMode = ROOM_MODE_0;
    EXPECT_FALSE(ann.find<QAbstractButton>("micButton")->isEnabled());
}

TEST_F(RoomScreen, TheTrainButtonReturnsTheRoomAtOnce) {
    classroom.roomID = "201";
    Participant& host = enter("host", "en_US");
    Participant& ann = enter("ann", "en_US");
    classroom.advance(3s);
    // The rest of the test means something only if the room starts in the mode that the button
    // ends.
    ASSERT_EQ(ann.model().room().roomMode(), ROOM_MODE_1);
    host.screenshot("room-discuss-host-en_US");

    // An attendee's request must come to nothing. The single message found in the journal below,
    // sent with the host's operator type, shows that this call sent none.
    ann.stage.arrangement.requestTrainMode();
    host.click("trainButton");
    // Checked before settle(): the host's own room switches without waiting for the server, while
    // ann's is checked only after the message has travelled.
    EXPECT_EQ(host.model().room().roomMode(), ROOM_MODE_0);
    classroom.settle();
    const List sent = classroom.server.journal().messages("changeModeEvent");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0]["roomMode"], 0);
    EXPECT_EQ(sent[0]["operatorType"], "isServer");
    EXPECT_EQ(ann.model().room().roomMode(), ROOM_MODE_0);

    // The room is already back in mode 0, so a second press must not send the change again.
    host.click("trainButton");
    classroom.settle();
    EXPECT_EQ(classroom.server.journal().messages("changeModeEvent").size(), 1);
}

TEST_F(RoomScreen, LeavingClosesEveryWindowOfTheRoom) {
    Participant& host = enter("host", "en_US");
    classroom.advance(3s);
    host.chat.show();
    host.session.appMenu.showSettingWin();
    host.session.appMenu.showPollingWin();
    host.click("acBox");
    for (const char* window :
         {"parlobox::UIMessageWin", "parlobox::UISettingWin", "parlobox::UIPollingWin", "parlobox::UIAppMenu"})
        ASSERT_THAT(openWindows(host), Contains(window));

    // No question is answered after this press, so the exit button has to leave directly even with
    // four windows open.
    host.click("exitButton");
    classroom.settle();
    EXPECT_NE(host.state(), STATE_VIEW_ROOM);
    EXPECT_THAT(openWindows(host), testing::IsEmpty());
}

TEST_F(RoomScreen, TheAppMenuOffersToEachWhatHeMayUse) {
    Participant& host = enter("host", "en_US");
    Participant& ann = enter("ann", "en_US");
    classroom.advance(3s);

    ann.click("acBox");
    ASSERT_NE(ann.find<UIAppMenu>(), nullptr);
    ann.screenshot("app-menu-attendee-en_US");
    for (const char* key : {"UIAppMenu_Vote", "UIAppMenu_Rollcall", "UIAppMenu_Polling"}) {
        QAbstractButton* button = entry(ann, key);
        ASSERT_NE(button, nullptr) << key;
        EXPECT_FALSE(button->isEnabled()) << key;
    }
    // Such a pick does nothing, and the menu stays.
    ann.session.appMenu.showVote();
    // The call above goes to the menu's method because a disabled button takes no click; it shows
    // that the method refuses by itself too.
    EXPECT_FALSE(ann.voting.uiVoteInfoWin.open());
    EXPECT_NE(ann.find<UIAppMenu>(), nullptr);
    ASSERT_TRUE(entry(ann, "UIAppMenu_Settings")->isEnabled());

    // The panel entry switches this client only, even for a host who mirrors.
    host.click("acBox");
    // The count is taken as a starting point, since entering the room may already have sent some;
    // only its growth would show that a pick was mirrored.
    const auto mirrored = classroom.server.journal().messages("synchOperateEvent").size();
    entry(host, "UIAppMenu_Player")->click();
    classroom.settle();
    EXPECT_EQ(host.model().view.panel(), Panel::Player);
    EXPECT_EQ(host.find<UIAppMenu>(), nullptr);
    // Picking an entry closed the menu, so it has to be opened again before entry() can find the
    // next one.
    host.click("acBox");
    entry(host, "Public_Whiteboard")->click();
    classroom.settle();
    EXPECT_EQ(host.model().view.panel(), Panel::WhiteBoard);
    EXPECT_EQ(classroom.server.journal().messages("synchOperateEvent").size(), mirrored);
    // Host and attendee both end on the whiteboard, so this line alone would not show that the
    // Player pick stayed local; the unchanged count above does.
    EXPECT_EQ(ann.model().view.panel(), Panel::WhiteBoard);

    host.click("acBox");
    for (const char* key : {"UIAppMenu_Vote", "UIAppMenu_Rollcall", "UIAppMenu_Polling"})
        EXPECT_TRUE(entry(host, key)->isEnabled()) << key;
    entry(host, "UIAppMenu_Polling")->click();
    EXPECT_TRUE(host.wall.polling.isOpen());
}

} // namespace
} // namespace parlobox
