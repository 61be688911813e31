/*
 * Walks through the screens before the room: login, room password, the error screen and the
 * portal, which can supply the room and account in place of the user. The tests type into fields
 * by object name, submit, let the classroom settle, and then check the view state and what the
 * window shows. Some of them keep one window through several entries to see what is carried over
 * or forgotten, others launch several to make clients compete for a room.
 */
#include "client/session/Session.h"
#include "tests/support/classroom/Classroom.h"
#include "ui/session/UIMain.h"
#include "ui/session/UIServerWin.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/UIAlert.h"
#include "ui/toolkit/UILoad.h"
#include "ui/toolkit/UIPop.h"
#include "ui/webview/WebView.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

using namespace parlobox;

namespace {

class LoginScreens : public ClassroomTest {
protected:
    // Launches a new client on every call, so two calls with one account make two rival clients.
    // To try again in the same window, use submit().
    Participant& logIn(const QString& room, const QString& account, const QString& password = "demo") {
        auto& participant = classroom.launch({.withWindow = true});
        submit(participant, room, account, password);
        return participant;
    }

    void submit(Participant& participant, const QString& room, const QString& account, const QString& password) {
        participant.type("tiRoomID", room);
        participant.type("tiAccount", account);
        participant.type("tiPassword", password);
        // Return in the password field stands in for the login button.
        QTest::keyClick(participant.find<QWidget>("tiPassword"), Qt::Key_Return);
        classroom.settle();
    }

    // A missing label gives "none" and not an empty text, so a failed check tells a wrong screen
    // from an empty reason.
    static QString reasonShown(Participant& participant) {
        const auto* reason = participant.find<QLabel>("reason");
        return reason ? reason->text() : "none";
    }
};

TEST_F(LoginScreens, AWrongPasswordCanBeCorrectedAndTheNextRoomEntered) {
    auto& ann = logIn("101", "ann", "wrong");
    ASSERT_NE(ann.find<UIPop>(), nullptr);
    EXPECT_FALSE(ann.find<UIPop>()->text().isEmpty());
    ann.screenshot("login-refused");
    // In the first size of the window, in the taller of the two languages.
    ann.click("zh_CN");
    ann.window().resize(1280, 768);
    // The resize and the new language reach the layout through events; without this the geometry
    // below could be the old one.
    QCoreApplication::processEvents();
    const QWidget* card = ann.find<QWidget>("entryCard");
    ASSERT_NE(card, nullptr);
    // The notice must leave the whole card uncovered, so that the password can be corrected while
    // it is still showing.
    EXPECT_FALSE(ann.find<UIPop>()->geometry().intersects(QRect(card->mapTo(&ann.window(), QPoint()), card->size())));
    ann.click("en_US");

    submit(ann, "101", "ann", "demo");
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);

    ann.session.exit.leaveRoom();
    // The same window goes on to another room, so nothing of room 101 may stick to the form.
    submit(ann, "102", "ann", "demo");
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
    EXPECT_EQ(ann.model().room().id(), "102");
}

TEST_F(LoginScreens, AVisitorNeedsOnlyARoomAndMayChooseTheLanguage) {
    auto& guest = classroom.launch({.withWindow = true});
    guest.screenshot("login-en_US");
    guest.click("zh_CN");
    guest.screenshot("login-zh_CN");
    guest.click("visitorLogin");
    ASSERT_NE(guest.find<UIAlert>(), nullptr);
    EXPECT_EQ(guest.find<UIAlert>()->msg(), "请输入房间号。");
    guest.screenshot("login-no-room-zh_CN");

    guest.type("tiRoomID", "101");
    // The name holds non-Latin letters and an ampersand, which would split a form value if it were
    // sent unescaped.
    guest.type("tiAccount", "小明 & co");
    guest.click("visitorLogin");
    classroom.settle();

    EXPECT_EQ(guest.state(), STATE_VIEW_ROOM);
    EXPECT_EQ(guest.self().visitor(), 1);
    EXPECT_EQ(guest.self().name(), "小明 & co");
    guest.click("btnOk");
    classroom.advance(3s);
    guest.screenshot("room-visitor-zh_CN");
    // The language picked on the login screen has to travel with the login as well.
    EXPECT_EQ(classroom.server.journal().actions("login").back().value("lang"), "zh_CN");
}

TEST_F(LoginScreens, TheCardFitsTheLowestWindowInBothLanguages) {
    auto& guest = classroom.launch({.withWindow = true});
    guest.window().resize(guest.window().minimumSize());
    for (const char* lang : {"en_US", "zh_CN"}) {
        guest.click(lang);
        QCoreApplication::processEvents();
        const QWidget* card = guest.find<QWidget>("entryCard");
        // The size hint is the height the contents ask for; a lower card would have squeezed them.
        EXPECT_GE(card->height(), card->sizeHint().height()) << lang;
        guest.screenshot(QString("login-lowest-") + lang);
    }
}

TEST_F(LoginScreens, OnAScreenTooLowForTheCardItScrollsWithNoFieldSqueezed) {
    auto& guest = classroom.launch({.device = {.available = {0, 0, 1024, 540}}, .withWindow = true});
    QCoreApplication::processEvents();
    ASSERT_LE(guest.window().frameGeometry().height(), 540);
    const QWidget* card = guest.find<QWidget>("entryCard");
    ASSERT_NE(card, nullptr);
    EXPECT_GE(card->height(), card->sizeHint().height());
    for (const QLineEdit* field : card->findChildren<QLineEdit*>())
        EXPECT_GE(field->height(), field->sizeHint().height()) << field->objectName().toStdString();

    QScrollArea* scroller = nullptr;
    // Climbs from the card to the nearest scroll area around it and ends with null if there is
    // none.
    for (QWidget* holder = card->parentWidget(); holder && !scroller; holder = holder->parentWidget())
        scroller = qobject_cast<QScrollArea*>(holder);
    ASSERT_NE(scroller, nullptr);
    QWidget* login = guest.find<QWidget>("userLogin");
    ASSERT_NE(login, nullptr);
    scroller->ensureWidgetVisible(login);
    QCoreApplication::processEvents();
    // The button is mapped into the viewport's coordinates, so this holds only if scrolling
    // brought it wholly into sight.
    const QRect seen = scroller->viewport()->rect();
    EXPECT_TRUE(seen.contains(QRect(login->mapTo(scroller->viewport(), QPoint()), login->size())));
}

TEST_F(LoginScreens, TheRoomPasswordIsAskedForEachEntry) {
    auto& ann = classroom.launch({.withWindow = true});
    ann.click("server");
    ASSERT_NE(ann.find<UIServerWin>(), nullptr);
    ann.screenshot("server-window");
    // The second round shows that leaving forgets the accepted room password: had it been kept,
    // the password screen would not come up again.
    for (int entry = 0; entry < 2; ++entry) {
        submit(ann, "401", "ann", "demo");
        ann.type("tiRoomPassword", "open");
        ann.click("btnConfirm");
        classroom.settle();
        // The first password is refused, and the user stays on this screen to try another.
        EXPECT_EQ(ann.state(), STATE_VIEW_ROOMPASSWORD);
        // The server window was opened before the login and must not outlive the login screen.
        EXPECT_EQ(ann.find<UIServerWin>(), nullptr);
        ann.screenshot("room-password");

        ann.type("tiRoomPassword", "sesame");
        ann.click("btnConfirm");
        classroom.settle();
        EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
        ann.session.exit.leaveRoom();
    }
    // The admin account enters the same room without being asked for its password.
    EXPECT_EQ(logIn("401", "admin").state(), STATE_VIEW_ROOM);
}

TEST_F(LoginScreens, TheErrorScreenSaysWhy) {
    auto& lockedOut = logIn("402", "ann");
    EXPECT_EQ(reasonShown(lockedOut), lockedOut.text("ConnectCommand_ErrorRoomLocked"));
    lockedOut.screenshot("connect-error");
    // The window is 1280 by 768, so the button is at least 150 by 74 scaled by 0.711.
    auto* quit = lockedOut.find<UIButton>("quit");
    ASSERT_NE(quit, nullptr);
    // Both sizes are rounded down: 74 times 0.711 is 52.6 and gives 52, 150 times 0.711 is 106.7
    // and gives 106. Only the width may grow beyond that.
    EXPECT_EQ(quit->height(), 52);
    EXPECT_GE(quit->width(), 106);
    lockedOut.click("quit");
    EXPECT_TRUE(lockedOut.hasQuit);

    auto& first = logIn("403", "ann");
    logIn("403", "bob");
    // With ann and bob inside, carol is one too many.
    EXPECT_EQ(reasonShown(logIn("403", "carol")), first.text("ConnectCommand_ErrorRoomMaxUsers"));

    // The room is still full, yet ann's second login gets in, because it takes the place of her
    // first one, which is then told why it was dropped.
    auto& second = logIn("403", "ann");
    classroom.advance(30s);
    EXPECT_EQ(reasonShown(first), first.text("DisconnectHandlerCommand_AccountRepeatLogin"));
    EXPECT_EQ(second.state(), STATE_VIEW_ROOM);
}

TEST_F(LoginScreens, EscapeAsksBeforeLeavingToWhereTheRoomSays) {
    auto& ann = logIn("404", "ann");
    QTest::keyClick(&ann.window(), Qt::Key_Escape);
    ann.click("Public_Yes");

    EXPECT_FALSE(ann.hasQuit);
    // Leaving this room leads back to the login screen, where other rooms may end the program or
    // open a page.
    ASSERT_EQ(ann.state(), STATE_VIEW_LOGIN);
    EXPECT_EQ(ann.find<QLineEdit>("tiPassword")->text(), "");
}

TEST_F(LoginScreens, ThePortalsRoomHoldsWhateverTheRoomFieldShowedBefore) {
    classroom.server.settings().portal = true;
    auto& ann = classroom.launch({.withWindow = true});
    const auto choose = [&](const QByteArray& room) {
        // Plays the portal page's call without a page. The empty password is why the client stops
        // at the login screen with the room filled in, and does not enter.
        ann.session.portal.jsCallAsLive(("roomID=" + room + "&account=ann&password=").toBase64());
        classroom.settle();
        ASSERT_EQ(ann.state(), STATE_VIEW_LOGIN);
        EXPECT_EQ(ann.find<QLineEdit>("tiRoomID")->text(), room);
    };
    choose("101");
    ann.type("tiPassword", "wrong");
    QTest::keyClick(ann.find<QWidget>("tiPassword"), Qt::Key_Return);
    classroom.settle();
    classroom.advance(3s);
    // A refused login leads back to the portal, from where the next room is chosen.
    ASSERT_EQ(ann.state(), STATE_VIEW_IE);

    choose("102");
    // Passing through the field looks the room up again, but cannot bring back the first one.
    ann.find<QWidget>("tiRoomID")->setFocus();
    ann.type("tiPassword", "demo");
    QTest::keyClick(ann.find<QWidget>("tiPassword"), Qt::Key_Return);
    classroom.settle();
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
    EXPECT_EQ(ann.model().room().id(), "102");
}

TEST_F(LoginScreens, ARoomTypedIntoTheFieldChangesNothingWhereThePortalNamesTheRoom) {
    classroom.server.settings().portal = true;
    auto& ann = classroom.launch({.withWindow = true});
    ann.session.portal.jsCallAsLive(QByteArray("roomID=101&account=ann&password=").toBase64());
    classroom.settle();
    ASSERT_EQ(ann.state(), STATE_VIEW_LOGIN);

    auto* room = ann.find<QLineEdit>("tiRoomID");
    room->setFocus();
    // Real key presses replace the text and Tab leaves the field, so the edit ends just as it does
    // for a user.
    QTest::keyClick(room, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(room, "102");
    QTest::keyClick(room, Qt::Key_Tab);
    classroom.settle();
    // The room that counts is the one the portal named, whatever the field shows.
    EXPECT_EQ(ann.model().launch.roomID(), "101");
    ann.find<QWidget>("tiPassword")->setFocus();
    QTest::keyClicks(ann.find<QWidget>("tiPassword"), "demo");
    QTest::keyClick(ann.find<QWidget>("tiPassword"), Qt::Key_Return);
    classroom.settle();

    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
    EXPECT_EQ(ann.model().room().id(), "101");
}

TEST_F(LoginScreens, ThePortalPageLogsInAndIsShownAgainAfterAFailure) {
    classroom.server.settings().portal = true;
    QByteArray password = "wrong";
    // The filter holds the password by reference, so the change further down reaches the next page
    // served. Returning false leaves a request to the server's usual handling.
    classroom.server.service().http.setFilter([&](const devserver::Request& request, const auto& respond) {
        if (!request.path.startsWith("/portal"))
            return false;
        // Appended to the real portal page, this script fills in its form and presses its button,
        // so each showing of the page is one login attempt.
        const QByteArray fillIn = "<script>field('room').add(new Option('401')); field('account').value = 'ann';"
                                  "field('password').value = '" +
                                  password + "'; field('enter').click();</script>";
        respond(devserver::Response::bytes(readFile(sourcePath("devserver/www/portal.html")) + fillIn, "text/html"));
        return true;
    });
    auto& ann = classroom.launch({.withWindow = true});
    ASSERT_TRUE(waitUntil([&] { return !ann.toasts.isEmpty(); }, 120s));
    // The page is taken away while the failure is reported; the advance below lets it come back
    // and try again.
    EXPECT_EQ(ann.window().findChild<WebView*>(), nullptr);

    password = "demo";
    classroom.advance(3s);

    // Room 401 has a password of its own, so reaching this screen proves that the second login was
    // accepted.
    ASSERT_TRUE(waitUntil([&] { return ann.state() == STATE_VIEW_ROOMPASSWORD; }, 120s));
    EXPECT_EQ(ann.find<UILoad>(), nullptr);
}

} // namespace
