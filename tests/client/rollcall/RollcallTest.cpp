/*
 * Plays roll calls through a whole classroom: a host starts one from his window, attendees sign in
 * theirs, and the server ends up with a result file that can be exported. Messages are counted in
 * the server's journal, while window state and counts are read from each participant. Time passes
 * only as the tests advance it, and a countdown of N seconds sends its end message at second N +
 * 1. Most tests begin with the fixture's start helper, which opens the host's window before it
 * sets the countdown.
 */
#include "client/rollcall/Rollcall.h"

#include "client/core/StringUtil.h"
#include "client/session/Session.h"
#include "platform/http/Http.h"
#include "tests/support/classroom/Classroom.h"

#include <QUrlQuery>

namespace parlobox {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Three participants are in the room before each test, and `window` is the host's own roll call
// window. The host is not counted in the totals of his roll call, so ann and bob alone make two.
class Rollcalls : public ClassroomTest {
protected:
    Participant& host = classroom.join("host");
    Participant& ann = classroom.join("ann");
    Participant& bob = classroom.join("bob");
    RollcallInfo& window = host.rollcall.uiRollcallInfoWin;

    // Takes the countdown as typed text, so tests can pass input that is not a number. Calling it
    // again on an open window is fine. A failed assertion here leaves only this helper, not the
    // test that called it.
    void start(const QString& countdown) {
        host.session.appMenu.showRollcallWin();
        ASSERT_TRUE(window.open());
        window.countdownText = countdown;
        window.toggle();
        classroom.settle();
    }

    // Counts since the start of the test, so later expectations include the roll calls before
    // them.
    int sent(const QString& type) { return int(classroom.server.journal().messages(type).size()); }

    HttpReply fetch(const QUrl& url) {
        HttpReply reply;
        bool done = false;
        QObject owner;
        // Fully encoded, so that the ampersand and the Chinese characters in the title survive the
        // request.
        host.core.http.send({.url = url.toString(QUrl::FullyEncoded)}, &owner, [&](const HttpReply& answer) {
            reply = answer;
            done = true;
        });
        // A timeout is reported as a failure, but the empty reply is still returned; callers check
        // its `ok` or `status`.
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return reply;
    }
};

TEST_F(Rollcalls, FromTheCountdownToTheExport) {
    // The ampersand would split the query of the export address if the title were not encoded.
    host.model().room().roomName = "Physik & 物理";
    Participant& late = classroom.join("carol");
    // A name that a spreadsheet would take for a formula.
    classroom.server.room("101").member(late.id())->user.set("name", "=1+2");
    start("5");

    EXPECT_FALSE(host.rollcall.uiRollcallWin.open());
    for (Participant* attendee : {&ann, &bob, &late}) {
        EXPECT_TRUE(attendee->rollcall.uiRollcallWin.open());
        EXPECT_EQ(attendee->model().room().rollcallID(), host.id());
    }
    EXPECT_EQ(ann.systemLines.back(), ann.text("RollcallHandlerCommand_SendSignTime", host.self().name(),
                                               classroom.clock.now().toString("yyyy-MM-dd HH:mm:ss")));
    EXPECT_EQ(classroom.server.journal().messages("sendRollcallEvent").at(0)["countdown"], 5);

    ann.rollcall.uiRollcallWin.sign();
    late.rollcall.uiRollcallWin.sign();
    // At 5 s the countdown shows 0 and the attendees' windows close, but the end message waits for
    // one more second.
    classroom.advance(5s);
    EXPECT_EQ(window.signCountdown(), 0);
    EXPECT_FALSE(bob.rollcall.uiRollcallWin.open());
    EXPECT_EQ(sent("endRollcallEvent"), 0);

    classroom.advance(1s);
    EXPECT_EQ(sent("endRollcallEvent"), 1);
    // Ann, bob and carol were called; ann and carol signed.
    EXPECT_EQ(host.rollcall.rollcallTotal(), 3);
    EXPECT_EQ(host.rollcall.rollcallSignTotal(), 2);
    EXPECT_EQ(sent("saveRollcallEvent"), 1);
    // Copied now, because saving clears the name in the model.
    const QString fileName = host.rollcall.rollcallFileName();
    EXPECT_TRUE(fileName.startsWith("rollcall")) << fileName.toStdString();
    // The attendees' room forgets the roll call, and the file name goes to the manager, not to
    // them.
    EXPECT_EQ(ann.model().room().rollcallID(), "");
    EXPECT_EQ(ann.rollcall.rollcallFileName(), "");
    host.screenshot("rollcall-result-en");

    window.save();
    ASSERT_EQ(host.openedUrls.size(), 1);
    const QUrl address = host.openedUrls.front();
    EXPECT_FALSE(window.open());
    EXPECT_EQ(host.rollcall.rollcallFileName(), "");
    EXPECT_EQ(address.path(), "/servlet/Excel");
    const QUrlQuery query(address);
    EXPECT_EQ(query.queryItemValue("fileName", QUrl::FullyDecoded), fileName);
    const QString title = query.queryItemValue("fileTitle", QUrl::FullyDecoded);
    // The title is percent-encoded twice: reading the query item undoes one layer, and this call
    // undoes the second.
    EXPECT_EQ(QUrl::fromPercentEncoding(title.toUtf8()), "Physik & 物理_" + host.text("UIRollcallInfoWin_Rollcall") +
                                                             replaceFirst(fileName, "rollcall").chopped(6) + ".xls");

    const HttpReply reply = fetch(address);
    ASSERT_TRUE(reply.ok) << reply.error.toStdString();
    // The UTF-8 byte order mark tells a spreadsheet the encoding. It takes three bytes, which the
    // next line skips.
    EXPECT_TRUE(reply.body.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = QString::fromUtf8(reply.body.mid(3)).split("\r\n");
    // Three were called and two signed, which leaves the 1 in this line.
    EXPECT_EQ(lines.value(0), '"' + host.text("UIRollcallInfoWin_RollcallResult", 3, 1) + '"');
    EXPECT_EQ(lines.value(3), host.text("UIRollcallInfoWin_SignTimeTitle") + ',' +
                                  host.text("UIRollcallInfoWin_AccountTitle") + ',' +
                                  host.text("UIRollcallInfoWin_NameTitle"));
    EXPECT_TRUE(lines.value(4).endsWith(",ann,Ann")) << lines.value(4).toStdString();
    // The apostrophe in front makes a spreadsheet read the name as text.
    EXPECT_TRUE(lines.value(5).endsWith(",carol,'=1+2")) << lines.value(5).toStdString();

    // Only the server's own result files are handed out.
    QUrl outside = address;
    // Only the file name is exchanged; the other items stay valid, so the 404 is due to the name.
    QUrlQuery changed(query);
    changed.removeAllQueryItems("fileName");
    changed.addQueryItem("fileName", "../photos/x.csv");
    outside.setQuery(changed);
    EXPECT_EQ(fetch(outside).status, 404);
}

TEST_F(Rollcalls, StopAndCloseEndOnlyTheOwnRollCall) {
    // Text that is not a number counts as 0, so the roll call ends after a single second.
    start("abc");
    EXPECT_EQ(classroom.server.journal().messages("sendRollcallEvent").at(0)["countdown"], 0);
    classroom.advance(1s);
    EXPECT_EQ(sent("endRollcallEvent"), 1);
    EXPECT_FALSE(window.startEnabled());

    // Reopening lets a new one start; closing during it ends it once.
    host.session.appMenu.showRollcallWin();
    EXPECT_TRUE(window.startEnabled());
    start("30");
    classroom.advance(2s);
    window.stopRollcall();
    EXPECT_EQ(window.signCountdown(), 0);
    EXPECT_FALSE(window.startEnabled());
    // The disabled control does nothing.
    window.toggle();
    classroom.settle();
    // One end from the "abc" round and one from stopRollcall; the toggle in between added none.
    EXPECT_EQ(sent("endRollcallEvent"), 2);

    host.session.appMenu.showRollcallWin();
    start("30");
    // Closing the window of a running roll call ends it as well, hence the third message.
    window.close();
    classroom.settle();
    EXPECT_EQ(sent("endRollcallEvent"), 3);
    EXPECT_FALSE(ann.rollcall.uiRollcallWin.open());

    // A window closed while somebody else's roll call runs sends nothing.
    Participant& marcus = classroom.join("manager");
    start("30");
    marcus.session.appMenu.showRollcallWin();
    // The roll call under way is the host's, so closing this window must not end it.
    marcus.rollcall.uiRollcallInfoWin.close();
    classroom.settle();
    EXPECT_EQ(sent("endRollcallEvent"), 3);

    // A second manager's start ends the first roll call.
    marcus.session.appMenu.showRollcallWin();
    marcus.rollcall.uiRollcallInfoWin.countdownText = "30";
    marcus.rollcall.uiRollcallInfoWin.startRollcall();
    classroom.settle();
    EXPECT_EQ(ann.model().room().rollcallID(), marcus.id());
    EXPECT_TRUE(ann.rollcall.uiRollcallWin.open());
    EXPECT_EQ(ann.rollcall.uiRollcallWin.sendUserID, marcus.id());
    // The host's window is still open, so he gets the file of the roll call that was cut short.
    EXPECT_FALSE(host.rollcall.rollcallFileName().isEmpty());

    // An attendee's menu opens nothing.
    ann.session.appMenu.showRollcallWin();
    EXPECT_FALSE(ann.rollcall.uiRollcallInfoWin.open());
    EXPECT_THAT(host.toasts, IsEmpty());
    // Empty input is refused with a hint, unlike "abc", which ran as 0.
    window.countdownText = "";
    window.startRollcall();
    EXPECT_THAT(host.toasts, ElementsAre(host.text("UIRollcallInfoWin_InputCountdown")));
}

TEST_F(Rollcalls, EveryOpenManagerWindowAsksForTheFile) {
    Participant& marcus = classroom.join("manager", {.launch = "lang=zh_CN"});
    start("0");
    marcus.session.appMenu.showRollcallWin();
    // A manager who is an attendee is asked too.
    EXPECT_TRUE(marcus.rollcall.uiRollcallWin.open());
    classroom.advance(1s);

    // One request from the host's window and one from marcus's, as both were open when the roll
    // call ended.
    EXPECT_EQ(sent("saveRollcallEvent"), 2);
    EXPECT_FALSE(marcus.rollcall.rollcallFileName().isEmpty());
    EXPECT_FALSE(host.rollcall.rollcallFileName().isEmpty());
    // Ann, bob and marcus, who is an attendee of the host's roll call.
    EXPECT_EQ(marcus.rollcall.rollcallTotal(), 3);
    classroom.advance(3s);
    marcus.screenshot("rollcall-result-zh");

    // The starter who closed his window stores the counts but asks for nothing.
    marcus.rollcall.uiRollcallInfoWin.close();
    host.session.appMenu.showRollcallWin();
    start("0");
    window.close(false);
    classroom.settle();
    host.rollcall.uiRollcallInfoWin.stopRollcall();
    classroom.settle();
    // Still the two requests of the first round.
    EXPECT_EQ(sent("saveRollcallEvent"), 2);
    EXPECT_EQ(host.rollcall.rollcallTotal(), 3);
}

TEST_F(Rollcalls, ReopeningDuringTheCountdownKeepsIt) {
    start("10");
    classroom.advance(3s);
    host.session.appMenu.showRollcallWin();
    host.screenshot("rollcall-countdown-en");
    ann.screenshot("rollcall-sign-en");

    // Ten seconds less the three that have passed; reopening did not start the count again.
    EXPECT_EQ(window.signCountdown(), 7);
    EXPECT_TRUE(host.rollcall.rollcallFlag());
    classroom.advance(7s);
    EXPECT_EQ(sent("endRollcallEvent"), 0);
    classroom.advance(1s);
    EXPECT_EQ(sent("endRollcallEvent"), 1);
}

TEST_F(Rollcalls, AnEarlierSignInTimerLeavesALaterRollCallOpen) {
    start("10");
    classroom.advance(2s);
    window.stopRollcall();
    classroom.settle();
    EXPECT_FALSE(ann.rollcall.uiRollcallWin.open());

    host.session.appMenu.showRollcallWin();
    start("20");
    // The first roll call's 10 s would run out 8 s into the second, so at 9 s its timer is past
    // and the window must still be open.
    classroom.advance(9s);
    EXPECT_TRUE(ann.rollcall.uiRollcallWin.open());
    // 9 + 11 makes the 20 s of the second roll call.
    classroom.advance(11s);
    EXPECT_FALSE(ann.rollcall.uiRollcallWin.open());
}

TEST_F(Rollcalls, WithoutTheChatConnectionNoCountdownStarts) {
    classroom.server.dropChat(host.id());
    classroom.settle();
    // Makes sure that the bus really cannot send; otherwise the missing countdown would prove
    // nothing.
    ASSERT_FALSE(host.core.bus.canSend());

    start("5");

    EXPECT_THAT(host.toasts, ElementsAre(host.text("UIRollcallInfoWin_NotConnected")));
    EXPECT_FALSE(window.isCountingDown());
    EXPECT_FALSE(host.rollcall.rollcallFlag());
}

TEST_F(Rollcalls, LeavingTheRoomEndsWhatRanInIt) {
    start("30");
    classroom.advance(2s);
    ann.session.exit.leaveRoom();
    host.session.exit.leaveRoom();
    classroom.settle();

    EXPECT_FALSE(window.open());
    EXPECT_FALSE(window.isCountingDown());
    EXPECT_FALSE(host.rollcall.rollcallFlag());
    EXPECT_FALSE(ann.rollcall.uiRollcallWin.open());
    // 28 s were left, plus the one second before the end message, so 40 s would show a countdown
    // that went on running.
    classroom.advance(40s);
    EXPECT_EQ(sent("endRollcallEvent"), 0);
}

TEST_F(Rollcalls, TheStartersLeaveEndsIt) {
    start("30");
    // From here on the test looks only at ann and the server, not at `host` or `window`.
    classroom.remove(host);
    classroom.settle();

    EXPECT_EQ(ann.model().room().rollcallID(), "");
    EXPECT_FALSE(ann.rollcall.uiRollcallWin.open());
    // The server's record must be cleared too, not just the state of those who were present.
    EXPECT_EQ(classroom.server.room("101").record["rollcallID"], "");
}

} // namespace
} // namespace parlobox
