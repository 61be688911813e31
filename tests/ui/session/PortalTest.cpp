#include "client/player/Player.h"
#include "client/session/Session.h"
#include "tests/support/GatedWebServer.h"
#include "tests/support/classroom/Classroom.h"
#include "ui/session/UIMain.h"
#include "ui/webview/WebView.h"

#include <QPointer>
#include <QTest>

using namespace parlobox;

namespace {

using testing::Contains;
using testing::ElementsAre;

QByteArray launchText(const QByteArray& values) {
    return QByteArray("parlobox?" + values).toBase64();
}

class Portal : public ClassroomTest {
protected:
    Portal() {
        classroom.server.settings().portal = true;
        classroom.server.service().http.setFilter([this](const devserver::Request& request, const auto& respond) {
            askedPaths.append(request.path);
            if (portalRedirects.contains(request.path)) {
                devserver::Response away;
                away.status = 302;
                away.headers.emplace_back("Location", portalRedirects[request.path].toUtf8());
                respond(away);
                return true;
            }
            if (!portalPages.contains(request.path))
                return false;
            respond(devserver::Response::bytes(portalPages[request.path], "text/html"));
            return true;
        });
    }

    // The pages go before the classroom, whose web views may still be asking for them.
    ~Portal() override { classroom.server.service().http.setFilter({}); }

    QByteArray credentials(const QString& account) {
        return "account:" + account.toUtf8() + "|password:" + classroom.server.account(account).password.toUtf8() +
               "|visitorFlag:0|encryptPwdFlag:0";
    }
    bool reaches(ViewState state, const QString& room) {
        return waitUntil([&] { return ann().state() == state && ann().model().room().id() == room; }, 120s);
    }
    Participant& ann() { return *m_ann; }
    void launch(const QString& values = "lang=en_US") {
        m_ann = &classroom.launch({.launch = values, .withWindow = true});
    }
    /// As the user clicks the middle of the page shown, once it shows `colour` there.
    void clickTheMiddle(const QColor& colour) {
        // The page may go while it loads.
        const QPointer<WebView> view = ann().window().findChild<WebView*>();
        ASSERT_NE(view, nullptr);
        // The view takes its size after it is made, perhaps while the page loads: the middle is that of each look.
        QPoint middle;
        ASSERT_TRUE(waitUntil(
            [&] {
                middle = view ? view->rect().center() : QPoint();
                return !view || view->grab().toImage().pixelColor(middle) == colour;
            },
            120s));
        ASSERT_NE(view, nullptr) << "the page went before it was clicked";
        QTest::mouseClick(ann().window().windowHandle(), Qt::LeftButton, {}, view->mapTo(&ann().window(), middle));
    }

    QMap<QString, QByteArray> portalPages;
    /// Addresses of the portal's origin that send the view elsewhere.
    QMap<QString, QString> portalRedirects;
    QStringList askedPaths;
    GatedWebServer foreign;
    GatedWebServer elsewhere;

private:
    Participant* m_ann = nullptr;
};

// A foreign page that the portal leads to through an address of its own, and a foreign frame inside the portal, ask
// to log another user in and to play their video; then the portal's own page enters as its user, handing over a way
// back on a third origin.
TEST_F(Portal, OnlyThePortalAndTheWayBackItHandedOverAreHeard) {
    const QByteArray attack = QString(R"(<script>
        const seen = [typeof jsCallAsLive, typeof jsCallAsDemand];
        try { jsCallAsLive("%1") } catch {}
        try { jsCallAsDemand("%2") } catch {}
        try { parent.jsCallAsLive("%1"); seen.push("parent") } catch { seen.push("walled") }
        const done = fetch("/seen" + location.pathname + "/" + seen.join("-"));
    </script>)")
                                  .arg(launchText("roomID:102|" + credentials("bob")), foreign.url("/clip.mp4"))
                                  .toUtf8();
    foreign.serve("/frame", attack + "<script>done.then(() => parent.postMessage('done', '*'))</script>", "text/html");
    const QByteArray portal = classroom.server.httpUrl("/portal.html").toUtf8();
    foreign.serve("/page", attack + "<script>done.then(() => location = '" + portal + "?step=2')</script>",
                  "text/html");
    // The portal's first visit shows the frame, then follows its link out to the foreign page, which comes back.
    portalRedirects["/out"] = foreign.url("/page");
    portalPages["/portal.html"] =
        "<script>if (location.search) jsCallAsLive('" +
        launchText("roomID:101|" + credentials("ann") + "|backUrl:" + elsewhere.url("/back").toUtf8().toBase64()) +
        "'); else onmessage = () => location = '/out'</script><iframe src='" + foreign.url("/frame").toUtf8() +
        "'></iframe>";
    elsewhere.serve("/back", "<script>jsCallAsLive('" + launchText("roomID:102|lang:en_US") + "')</script>",
                    "text/html");

    launch();
    ASSERT_TRUE(reaches(STATE_VIEW_ROOM, "101"));
    EXPECT_THAT(foreign.requestedPaths(), Contains("/seen/frame/undefined-undefined-walled"));
    EXPECT_THAT(askedPaths, Contains("/out"));
    EXPECT_THAT(foreign.requestedPaths(), Contains("/seen/page/undefined-undefined-walled"));
    EXPECT_THAT(classroom.server.journal().actions("login"),
                ElementsAre(testing::Truly([](const Form& login) { return login.value("account") == "ann"; })));
    EXPECT_EQ(ann().player.demandWindow.playerState(), MediaPlayer::State::Empty);
    EXPECT_THAT(foreign.requestedPaths(), testing::Not(Contains("/clip.mp4")));

    // Leaving opens the way back, which enters another room as the user who is still logged in.
    ann().session.exit.leaveRoom();
    ASSERT_TRUE(reaches(STATE_VIEW_ROOM, "102"));
    EXPECT_EQ(classroom.server.journal().actions("login").size(), 1u);
}

// A way back that came with the program's launch values, and not from a bridged page, is shown without a say.
TEST_F(Portal, AWayBackThatNoBridgedPageHandedOverIsNotHeard) {
    portalPages["/portal.html"] =
        "<script>jsCallAsLive('" + launchText("roomID:101|" + credentials("ann")) + "')</script>";
    elsewhere.serve("/back",
                    "<script>try { jsCallAsLive('" + launchText("roomID:102|lang:en_US") +
                        "') } catch {} fetch('/tried')</script>",
                    "text/html");
    launch("lang:en_US|backUrl:" + elsewhere.url("/back").toUtf8().toBase64());
    ASSERT_TRUE(reaches(STATE_VIEW_ROOM, "101"));

    ann().session.exit.leaveRoom();
    ASSERT_TRUE(waitUntil([&] { return elsewhere.requestedPaths().contains("/tried"); }, 120s));
    classroom.settle();
    EXPECT_EQ(ann().state(), STATE_VIEW_IE);
    EXPECT_EQ(ann().model().launch.roomID(), "101");
}

// Any page can lead the view to an address of the portal's. The demo's portal only offers the room that its address
// names, enters it when its user asks, and takes nothing but the room from the address.
TEST_F(Portal, TheRoomInThePortalsAddressIsOfferedAndIsARoomAndNoMore) {
    const QString launchValues = "lang:en_US|" + credentials("ann");
    const auto shown = [this] {
        // The page asks for the room list after it has read its address.
        const bool asked = waitUntil([&] { return askedPaths.contains("/rooms.json"); }, 120s);
        askedPaths.clear();
        classroom.settle();
        return asked;
    };
    classroom.server.settings().portalEnters = "102|account:bob|password:" + classroom.server.account("bob").password;
    launch(launchValues);
    ASSERT_TRUE(shown());
    EXPECT_EQ(ann().state(), STATE_VIEW_IE);

    // The offer fills the page, so that a click in its middle is the user's; its text is of its colour, since the
    // middle falls on the text.
    portalPages["/portal.html"] = readFile(sourcePath("devserver/www/portal.html")) +
                                  "<style>#enterNamed { position: fixed; inset: 0; border: 0; outline: 0;"
                                  " background: #00f; color: #00f }</style>";
    classroom.server.settings().portalEnters = "201";
    launch(launchValues);
    ASSERT_TRUE(shown());
    EXPECT_EQ(ann().state(), STATE_VIEW_IE);
    EXPECT_THAT(classroom.server.journal().actions("login"), testing::IsEmpty());

    clickTheMiddle(Qt::blue);
    ASSERT_TRUE(reaches(STATE_VIEW_ROOM, "201"));
    EXPECT_THAT(classroom.server.journal().actions("login"),
                ElementsAre(testing::Truly([](const Form& login) { return login.value("account") == "ann"; })));
}

} // namespace
