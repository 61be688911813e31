/*
 * Runs the built program as a child process, with no real display, and judges it from outside by
 * its output, its exit code and what a DevServer in this process has recorded. The client tests
 * write an application folder that leads to the server, start the program with a Base64 launch
 * text, and wait for its chat connection in the journal. A script added to the portal page does
 * the user's part.
 */
#include "devserver/DevServer.h"
#include "tests/support/Testing.h"

#include <QProcess>
#include <QTemporaryDir>

namespace parlobox {
namespace {

// Without these variables the program finds neither a display nor a chosen Qt platform, even when
// the tests run on a desktop.
QProcessEnvironment bareTerminal() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    return environment;
}

/// Offscreen, without a keyring, and with its stores in `home`.
QProcessEnvironment offscreenDesktop(const QTemporaryDir& home) {
    QProcessEnvironment environment = bareTerminal();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("HOME", home.path());
    // Set beside HOME, because XDG variables inherited from the tester's session would take
    // precedence over it.
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.remove("DBUS_SESSION_BUS_ADDRESS");
    return environment;
}

TEST(Program, ExplainsItselfWithoutAWindowSystem) {
    struct Case {
        const char* option;
        QStringList expected;
    };
    const Case cases[] = {{"--help", {"--app-dir", "LAUNCH_TEXT", "--version"}}, {"--version", {"parlobox 1.0.0"}}};
    for (const Case& each : cases) {
        QProcess program;
        program.setProcessEnvironment(bareTerminal());
        program.start(buildPath("bin/parlobox"), {each.option});
        ASSERT_TRUE(program.waitForFinished(20000)) << each.option;
        // Only standard output counts, so a text printed as an error would not satisfy the case.
        const QString output = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_EQ(program.exitCode(), 0) << each.option;
        for (const QString& text : each.expected)
            EXPECT_TRUE(output.contains(text)) << each.option << ": " << output.toStdString();
    }
}

// Two copies of one user's program, on the same stores, enter one room through the portal page.
TEST(Program, SeveralCopiesRunSideBySide) {
    SystemClock clock;
    // The server is given the clock, which is declared first and so outlives it.
    devserver::DevServer server(clock);
    ASSERT_EQ(server.error(), "");
    server.settings().portal = true;
    const QStringList accounts{"ann", "bob"};
    int pagesServed = 0;
    server.service().http.setFilter([&](const devserver::Request& request, const auto& respond) {
        if (!request.path.startsWith("/portal"))
            return false;
        // The first page served is filled in for ann, the second for bob; the remainder keeps the
        // index inside the list if a page is asked for again.
        const QByteArray account = accounts.value(pagesServed++ % 2).toUtf8();
        // Added behind the page's own content, so that the field function it calls is already
        // defined.
        const QByteArray fillIn = "<script>field('room').add(new Option('101')); field('account').value = '" + account +
                                  "'; field('password').value = 'demo'; field('enter').click();</script>";
        respond(devserver::Response::bytes(readFile(sourcePath("devserver/www/portal.html")) + fillIn, "text/html"));
        return true;
    });

    // Declared before the processes, and so destroyed after them: when an assertion leaves the
    // test early, the running copies are killed before their folders go.
    QTemporaryDir appDir;
    QTemporaryDir home;
    ASSERT_TRUE(server.writeAppDir(appDir.path()));
    const QProcessEnvironment environment = offscreenDesktop(home);

    std::array<QProcess, 2> copies;
    for (std::size_t started = 0; started < copies.size(); ++started) {
        QProcess& copy = copies[started];
        copy.setProcessEnvironment(environment);
        copy.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy.start(buildPath("bin/parlobox"), {"--app-dir", appDir.path(), QByteArray("lang=en_US").toBase64()});
        ASSERT_TRUE(copy.waitForStarted());
        // One after the other, so that each page goes to the copy that asked for it first.
        ASSERT_TRUE(waitUntil([&] { return server.journal().connects("chat").size() == started + 1; }, 120s));
    }
    QStringList entered;
    for (const auto& chat : server.journal().connects("chat"))
        entered.append(chat.args.at(0)["account"].toString());
    // The journal keeps the order of the connections, so this also fails if the second copy took
    // over the first one's account.
    EXPECT_EQ(entered, accounts);
    EXPECT_EQ(server.journal().actions("appData").size(), 2);

    for (QProcess& copy : copies) {
        // The first copy must still be running too, after the second has entered with the same
        // stores.
        EXPECT_EQ(copy.state(), QProcess::Running);
        copy.terminate();
        EXPECT_TRUE(copy.waitForFinished(20000));
    }
}

// As the demo starts its clients: the launch text carries a one-time token, and the portal offers the room.
TEST(Program, ALaunchWithALoginTokenGoesIntoTheRoomThatThePortalOffers) {
    SystemClock clock;
    devserver::DevServer server(clock);
    ASSERT_EQ(server.error(), "");
    server.settings().portal = true;
    server.settings().portalEnters = "102";
    // The page's own script stands in for the user, who presses the offer's button.
    server.service().http.setFilter([](const devserver::Request& request, const auto& respond) {
        if (request.path != "/portal.html")
            return false;
        respond(devserver::Response::bytes(readFile(sourcePath("devserver/www/portal.html")) +
                                               "<script>field('enterNamed').click()</script>",
                                           "text/html"));
        return true;
    });
    // The token must be known to the server before the client starts, as the launch text below
    // carries it in place of a password.
    ASSERT_TRUE(server.service().accounts.addLoginToken("ann", "5d9fb046e8ec6920"));
    QTemporaryDir appDir;
    QTemporaryDir home;
    ASSERT_TRUE(server.writeAppDir(appDir.path()));

    QProcess client;
    client.setProcessEnvironment(offscreenDesktop(home));
    client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Written like the query of a web address and handed over in Base64, as the program's last
    // argument.
    const QByteArray launch = "roomID=102&account=ann&password=5d9fb046e8ec6920&lang=en_US";
    client.start(buildPath("bin/parlobox"), {"--app-dir", appDir.path(), launch.toBase64()});
    ASSERT_TRUE(client.waitForStarted());
    // The login comes before the chat connection, so once this holds the checks below can read the
    // journal without waiting.
    ASSERT_TRUE(waitUntil([&] { return !server.journal().connects("chat").empty(); }, 120s));

    const Value claimed = server.journal().connects("chat").front().args.at(0);
    EXPECT_EQ(claimed["account"], "ann");
    EXPECT_NE(claimed["password"], "5d9fb046e8ec6920") << "the client goes on with the key that replaced the token";
    // A token works once, so the whole way into the room has to manage with a single login.
    EXPECT_EQ(server.journal().actions("login").size(), 1u);
    // Asks the server's room itself, since the connection's arguments only show what the client
    // claimed.
    EXPECT_NE(server.room("102").member(server.account("ann").id()), nullptr);

    // Asks the program to close and gives it 20 seconds; otherwise the QProcess destructor would
    // kill it and hide a hang on the way out.
    client.terminate();
    EXPECT_TRUE(client.waitForFinished(20000));
}

} // namespace
} // namespace parlobox
