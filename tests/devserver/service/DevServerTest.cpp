/*
 * Checks the server as a whole, mostly through its HTTP side: the addresses it hands out, the
 * injection of room messages, and which requests it refuses because of the headers a browser adds.
 * Header cases go through a raw socket, so that Host and Origin arrive exactly as written. After
 * the refusals the tests read the server's own state, since a status of 403 alone would not prove
 * that nothing changed. The Site test calls the rule directly with made-up peers. The last tests
 * run the built program as a process of its own and talk to it over the address it prints.
 */
#include "devserver/http/Site.h"
#include "tests/support/server/ServerFixture.h"

#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace parlobox::devserver {
namespace {

class DevelopmentServer : public ServerFixture {
protected:
    /// The headers that curl sends with the JSON type, as the server's page shows it.
    QByteArray ownHeaders() {
        // The port is read from the running server, because the Host header has to match it. There
        // is no length here, since statusOf adds it.
        return "Host: 127.0.0.1:" + QByteArray::number(server.service().http.port()) +
               "\r\nUser-Agent: curl/8.5.0\r\nAccept: */*\r\nContent-Type: application/json\r\n";
    }

    /// The status of a request sent as it stands, with these headers and the body's length.
    int statusOf(const QByteArray& method, const QString& path, const QByteArray& headers,
                 const QByteArray& body = {}) {
        // Each header line passed in must end with its own line break, as the length and the blank
        // line are put straight behind it.
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server.service().http.port());
        socket.write(method + ' ' + path.toUtf8() + " HTTP/1.0\r\n" + headers +
                     "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        // With HTTP/1.0 the server closes the connection after its answer, so the closed state
        // means that the whole answer is here. This version also allows a request without a Host
        // header, which some cases need.
        EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
        // From "HTTP/1.1 403 Forbidden" the second word gives 403. Without an answer there is no
        // second word and the result is 0, which matches no expected status.
        return socket.readAll().split(' ').value(1).toInt();
    }

    int inject(const QString& room, const QByteArray& json, const QByteArray& headers) {
        return statusOf("POST", "/dev/rooms/" + room + "/messages", headers, json);
    }
};

TEST_F(DevelopmentServer, ServesItsOwnAddressesAndTheLanguageFiles) {
    server.settings().config = {{"rtmptVideoType", "0"}};
    const QTemporaryDir appDir;

    const QString config = fetch({.url = server.httpUrl("/webConfig.xml")}).text();

    EXPECT_TRUE(config.contains(server.httpUrl("/proxy")) && config.contains(server.rtmpUrl("/chat")));
    // The addresses must carry the ports this server really listens on, not fixed ones.
    EXPECT_FALSE(config.contains(":8480/") || config.contains(":1935/"));
    // A configured value takes the place of the existing entry; a second entry of the same name
    // would make this 2.
    EXPECT_EQ(config.count("<rtmptVideoType>"), 1);
    EXPECT_TRUE(config.contains("<rtmptVideoType>0<"));
    ASSERT_TRUE(server.writeAppDir(appDir.path()));
    EXPECT_EQ(fetch({.url = server.httpUrl("/lang/zh_CN/zh_CN.xml")}).body,
              readFile(appDir.filePath("lang/zh_CN/zh_CN.xml")));
    // The path decodes to "../seed.json", which lies outside the served folder.
    EXPECT_EQ(fetch({.url = server.httpUrl("/%2e%2e%2fseed.json")}).status, 404);
}

TEST_F(DevelopmentServer, InjectsMessagesOverHttp) {
    WireClient& ann = join("ann");
    const auto post = [&](const QString& room, const QByteArray& json) { return inject(room, json, ownHeaders()); };

    // A lock event changes the room's record, while an event type the server does not know is
    // passed on to the clients as it is, with its null. An object without a type and text that is
    // no JSON give 400, an unknown room 404.
    EXPECT_EQ(post("101", R"({"red5Type": "lockEvent", "lock": 1})"), 200);
    EXPECT_EQ(post("101", R"({"red5Type": "novelEvent", "items": [1, null]})"), 200);
    EXPECT_EQ(post("101", R"({"lock": 0})"), 400);
    EXPECT_EQ(post("101", "{"), 400);
    EXPECT_EQ(post("999", R"({"red5Type": "lockEvent"})"), 404);

    EXPECT_EQ(server.room("101").record["lock"], 1);
    EXPECT_EQ(ann.last("novelEvent")["items"], (List{1, nullptr}));
}

// What a web page in a browser on this machine can send, or a page whose name leads to loopback.
TEST_F(DevelopmentServer, InjectionServesThePersonAtTheKeyboardAndNoWebPage) {
    const QByteArray port = QByteArray::number(server.service().http.port());
    const QByteArray own = "Host: 127.0.0.1:" + port + "\r\n";
    const QByteArray json = "Content-Type: application/json\r\n";
    // Each case departs from an accepted request in one point, so a failure names the check that
    // is missing. A Host without a port counts as a wrong port, since it stands for the HTTP
    // default.
    const std::pair<const char*, QByteArray> refused[] = {
        {"foreign origin", own + json + "Origin: http://evil.example\r\n"},
        {"foreign origin on the own port", own + json + "Origin: http://evil.example:" + port + "\r\n"},
        {"opaque origin", own + json + "Origin: null\r\n"},
        {"secure origin", own + json + "Origin: https://127.0.0.1:" + port + "\r\n"},
        {"foreign host", "Host: attacker.example:" + port + "\r\n" + json},
        {"loopback name of another", "Host: evil.localhost:" + port + "\r\n" + json},
        {"wrong port", "Host: 127.0.0.1:" + QByteArray::number(port.toInt() + 1) + "\r\n" + json},
        {"no port", "Host: localhost\r\n" + json},
        {"no host", json},
        {"text", own + "Content-Type: text/plain\r\n"},
        {"form", own + "Content-Type: application/x-www-form-urlencoded\r\n"},
        {"no type", own},
    };
    for (const auto& [name, headers] : refused)
        EXPECT_EQ(inject("101", R"({"red5Type": "lockEvent", "lock": 1})", headers), 403) << name;
    // Foreign requests are refused before the method or the path is looked at: this one gets 403
    // and not 405, and the next 403 and not 404. The last two checks of this test show the other
    // answers.
    EXPECT_EQ(statusOf("GET", "/dev/rooms/101/messages", "Host: attacker.example:" + port + "\r\n"), 403);
    EXPECT_EQ(statusOf("POST", "/dev/other", own + "Content-Type: text/plain\r\n", "{}"), 403);
    // All the refused messages asked for a lock of 1, so a single one that got through would show
    // here.
    EXPECT_EQ(server.room("101").record["lock"], 0);

    EXPECT_EQ(inject("101", R"({"red5Type": "lockEvent", "lock": 1})", ownHeaders()), 200);
    EXPECT_EQ(server.room("101").record["lock"], 1);
    // The type counts without regard to case or to the charset behind it, and an Origin is
    // accepted when it names the same host and port as the Host header.
    const QByteArray page = "Host: localhost:" + port + "\r\nOrigin: http://localhost:" + port +
                            "\r\nContent-Type: Application/JSON; charset=utf-8\r\n";
    EXPECT_EQ(inject("101", R"({"red5Type": "lockEvent", "lock": 0})", page), 200);
    // The socket still connects over IPv4; only the Host header names the IPv6 loopback address.
    EXPECT_EQ(inject("101", R"({"red5Type": "lockEvent", "lock": 1})", "Host: [::1]:" + port + "\r\n" + json), 200);
    EXPECT_EQ(server.room("101").record["lock"], 1);
    // A read needs no type; the other addresses are behind the same rule.
    EXPECT_EQ(statusOf("GET", "/dev/rooms/101/messages", own), 405);
    EXPECT_EQ(statusOf("POST", "/dev/other", ownHeaders(), "{}"), 404);
}

// What a page of another site can have a browser send to any address of the server: a script's request, a form, a
// picture or a link, and a page whose own name was made to lead to loopback.
TEST_F(DevelopmentServer, EveryAddressRefusesWhatABrowserSendsForAnotherSitesPage) {
    const QByteArray port = QByteArray::number(server.service().http.port());
    const QByteArray own = "Host: 127.0.0.1:" + port + "\r\n";
    // Any one of these marks must be enough for a refusal. The own Host header is kept wherever
    // the Host is not itself the point of the case.
    const std::pair<const char*, QByteArray> marks[] = {
        {"foreign origin", own + "Origin: http://evil.example\r\n"},
        {"another port of loopback", own + "Origin: http://127.0.0.1:" + QByteArray::number(port.toInt() + 1) + "\r\n"},
        {"opaque origin", own + "Origin: null\r\n"},
        {"cross-site picture", own + "Sec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: no-cors\r\n"},
        {"cross-site link",
         own + "Sec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: navigate\r\nSec-Fetch-Dest: document\r\n"},
        {"same-site page", own + "Sec-Fetch-Site: same-site\r\n"},
        {"name that leads to loopback", "Host: rebound.example:" + port + "\r\nSec-Fetch-Site: same-origin\r\n"},
        {"no host", ""},
    };
    // The account and password are in the address, so only the headers can cause the refusal. The
    // same address succeeds at the end of the test.
    const QString rename = "/proxy?action=editRoom&roomID=402&userID=1&account=host&password=demo&editType=roomName"
                           "&editData=Taken";
    // The list mixes GET requests that change something, uploads, and a plain read. Each of the
    // six is sent with each of the eight marks, 48 requests in all.
    const std::tuple<QByteArray, QString, QByteArray> requests[] = {
        {"GET", rename, ""},
        {"GET", "/proxy?action=login&roomID=101&visitorFlag=1&account=v", ""},
        {"POST", "/photo/upload/101?type=cam", "\xFF\xD8\xFFphoto"},
        {"POST", "/fserver/run?userID=1&fileName=x.png", "picture"},
        {"POST", "/open/1", "\0"},
        {"GET", "/rooms.json", ""},
    };
    for (const auto& [method, path, body] : requests)
        for (const auto& [name, headers] : marks)
            EXPECT_EQ(statusOf(method, path, headers, body), 403) << path.toStdString() << ", " << name;
    // The room kept its name and the visitor's login made no account, so the requests were stopped
    // before their handlers did any work.
    EXPECT_EQ(server.room("402").record["roomName"], "Locked room");
    EXPECT_FALSE(server.service().accounts.find("visitor-1"));
    // A page that changes nothing may be opened from a link anywhere, but not inside another site's page.
    const QByteArray link = own + "Sec-Fetch-Site: cross-site\r\nSec-Fetch-Mode: navigate\r\n";
    EXPECT_EQ(statusOf("GET", "/portal.html", link + "Sec-Fetch-Dest: document\r\n"), 200);
    EXPECT_EQ(statusOf("GET", "/portal.html", link + "Sec-Fetch-Dest: iframe\r\n"), 403);
    EXPECT_EQ(statusOf("GET", "/portal.html", own + "Origin: http://evil.example\r\n"), 403);
    // The refused uploads left nothing behind in the room's storage.
    EXPECT_EQ(server.service().storage.used("101"), 0);

    // The client sends no Origin, the server's own pages send theirs, and a page typed in sends none.
    const QByteArray page = own + "Origin: http://127.0.0.1:" + port + "\r\nSec-Fetch-Site: same-origin\r\n";
    EXPECT_EQ(statusOf("GET", "/portal.html", own + "Sec-Fetch-Site: none\r\n"), 200);
    EXPECT_EQ(statusOf("GET", "/rooms.json", page), 200);
    EXPECT_EQ(
        statusOf("GET", "/rooms.json", "Host: localhost:" + port + "\r\nOrigin: http://localhost:" + port + "\r\n"),
        200);
    EXPECT_EQ(statusOf("GET", "/rooms.json", "Host: [::1]:" + port + "\r\n"), 200);
    // Through a port forwarded to this one, as a tunnel gives it, and from the page that came that way.
    const QByteArray forwarded = "Host: 127.0.0.1:" + QByteArray::number(port.toInt() + 1) + "\r\n";
    EXPECT_EQ(statusOf("POST", "/open/1", forwarded, "\0"), 200);
    EXPECT_EQ(statusOf("GET", "/rooms.json",
                       forwarded + "Origin: http://127.0.0.1:" + QByteArray::number(port.toInt() + 1) + "\r\n"),
              200);
    // With the headers of an own page the rename passes, which shows that the earlier refusals
    // were not due to the request itself.
    EXPECT_EQ(statusOf("GET", rename, page), 200);
    EXPECT_EQ(server.room("402").record["roomName"], "Taken");
    EXPECT_EQ(statusOf("GET", "/webConfig.xml", own + "User-Agent: curl/8.5.0\r\n"), 200);
}

// Beyond loopback the server does not know every name that leads to it, and the client names it as it was told. But
// a browser runs the pages that another site made to lead here by a name of its own, so what a browser sends names
// the server as its addresses do, or by an address.
TEST(Site, FromAfarABrowserNamesTheServerAsItsAddressesDoOrByAnAddress) {
    // Only the rule object is tested, without a running server, because a test on this machine
    // cannot connect from a distant address.
    const Site site{"school.example", {8480}, {}};
    const auto admits = [&](const QByteArray& host, const QByteArray& origin, const QByteArray& fetchSite) {
        Request request{
            .method = "GET", .path = "/rooms.json", .headers = {{"host", host}}, .peer = QHostAddress("192.0.2.1")};
        // An empty argument means that the header is missing, which the rule must tell apart from
        // a header that is present.
        if (!origin.isEmpty())
            request.headers.insert("origin", origin);
        if (!fetchSite.isEmpty())
            request.headers.insert("sec-fetch-site", fetchSite);
        return site.admits(request);
    };
    const std::tuple<const char*, QByteArray, QByteArray, QByteArray, bool> cases[] = {
        {"the client, by a name of its own", "lan-name.example:8480", "", "", true},
        {"an own page", "school.example:8480", "http://school.example:8480", "same-origin", true},
        {"an own page by the server's address", "192.0.2.7:8480", "http://192.0.2.7:8480", "same-origin", true},
        {"an own page through a forwarded port", "school.example:9000", "http://school.example:9000", "", true},
        {"a page that the user typed in", "lan-name.example:8480", "", "none", true},
        {"a name made to lead here", "rebound.example:8480", "", "same-origin", false},
        {"its change", "rebound.example:8480", "http://rebound.example:8480", "", false},
        {"a foreign origin", "school.example:8480", "http://evil.example", "", false},
        {"another address as the origin", "school.example:8480", "http://192.0.2.9:8480", "", false},
        {"the secure form", "school.example:8480", "https://school.example:8480", "", false},
        {"a loopback origin", "school.example:8480", "http://localhost:8480", "", false},
    };
    for (const auto& [name, host, origin, fetchSite, isAdmitted] : cases)
        EXPECT_EQ(admits(host, origin, fetchSite), isAdmitted) << name;
}

TEST_F(DevelopmentServer, InjectionIsForLoopbackOnly) {
    const QByteArray host = "127.0.0.1:" + QByteArray::number(server.service().http.port());
    // The host, type and body are those of an accepted injection, so the peer address alone
    // decides.
    const Request fromAfar{.method = "POST",
                           .path = "/dev/rooms/101/messages",
                           .headers = {{"host", host}, {"content-type", "application/json"}},
                           .body = Blob(R"({"red5Type": "lockEvent", "lock": 1})"),
                           .peer = QHostAddress("192.0.2.1")};
    // Starts at a value that is no status, so a callback that is not called fails the test. The
    // check follows directly, so the answer has to come before dispatch returns.
    int status = 0;

    server.service().http.dispatch(fromAfar, [&](const Response& response) { status = response.status; });

    EXPECT_EQ(status, 403);
    EXPECT_EQ(server.room("101").record["lock"], 0);
}

TEST_F(DevelopmentServer, DropsTheVideoConnectionsOfOneUser) {
    // One connection is plain RTMP and the other is tunnelled over HTTP, so the server is seen to
    // hold both kinds when one user is dropped.
    NetConnection ann(clock, ObjectEncoding::Amf0);
    NetConnection bob(clock, ObjectEncoding::Amf0);
    ann.connect(server.rtmpUrl("/video/"), {loginOf("ann")});
    bob.connect(server.httpUrl("/video/").replace("http:", "rtmpt:"), {loginOf("bob")});
    // The tunnel polls on the clock.
    ASSERT_TRUE(waitUntil([&] {
        // The test's clock does not run by itself; without these steps the tunnel would never
        // poll, and bob would never be connected.
        clock.advance(1ms);
        return ann.connected() && bob.connected();
    }));

    server.dropVideo(idOf("ann"));

    EXPECT_TRUE(waitUntil([&] { return !ann.connected(); }));
    // Only the named user's connection goes; the other user's has to survive.
    EXPECT_TRUE(bob.connected());
    EXPECT_EQ(server.journal().connects("video").size(), 2u);
}

TEST_F(DevelopmentServer, SaysWhyItCannotStart) {
    const QTemporaryDir folder;
    const QString seed = folder.filePath("seed.json");

    // The fixture's server already holds this port, so a second one cannot listen on it.
    EXPECT_NE(DevServer(clock, {.httpPort = server.service().http.port()}).error(), "");
    // The seeds are cut-off JSON, two rooms whose ids 1 and "1" count as the same, and an account
    // with nothing but an id.
    for (const char* json :
         {"{", R"({"rooms": [{"id": 1}, {"id": "1"}], "accounts": []})", R"({"rooms": [], "accounts": [{"id": 1}]})"}) {
        ASSERT_TRUE(Blob(json).saveAs(seed));
        // The message must begin with the file's path, so that the user sees which file to mend.
        EXPECT_TRUE(DevServer(clock, {.seedFile = seed}).error().startsWith(seed)) << json;
    }
}

TEST_F(DevelopmentServer, TheProgramServesAndStopsCleanly) {
    QProcess program;
    // Port 0 lets the system pick free ports, so the program does not collide with other servers
    // or test runs.
    program.start(buildPath("bin/parlobox-devserver"),
                  {"--http-port=0", "--rtmp-port=0", "--rtmfp-port=0", "--portal"});
    QByteArray output;
    // The output is gathered over the turns, because "Ready" may arrive in pieces.
    ASSERT_TRUE(waitUntil([&] { return (output += program.readAllStandardOutput()).contains("Ready"); }));
    // Line breaks become single spaces, and the second word is taken, as counting starts at 0. A
    // change to the start of the printed text must keep the address there.
    const QString address = QString::fromUtf8(output).simplified().section(' ', 1, 1);

    EXPECT_TRUE(fetch({.url = address + "/proxy?action=appData"}).body.contains("<upgradeIosFlag>0<"));
    EXPECT_EQ(fetch({.url = address + "/servlet?action=queueCnt"}).body, "0|0");

    program.terminate();
    ASSERT_TRUE(program.waitForFinished());
    // A process that dies of the signal is reported as crashed, so a normal exit shows that the
    // program caught the request and shut itself down.
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

TEST_F(DevelopmentServer, TheProgramTakesLoginTokensFromAFileThatItRemoves) {
    const QTemporaryDir folder;
    const QString tokens = folder.filePath("tokens");
    // One line for each account, with its name and its token.
    ASSERT_TRUE(Blob("host 1a2b\nann 3c4d\n").saveAs(tokens));
    QProcess program;
    program.start(buildPath("bin/parlobox-devserver"),
                  {"--http-port=0", "--rtmp-port=0", "--rtmfp-port=0", "--login-tokens", tokens});
    QByteArray output;
    ASSERT_TRUE(waitUntil([&] { return (output += program.readAllStandardOutput()).contains("Ready"); }));
    const QString address = QString::fromUtf8(output).simplified().section(' ', 1, 1);
    // Ready has been printed, so the file must be gone by the time anyone can log in.
    EXPECT_FALSE(QFile::exists(tokens));
    EXPECT_FALSE(output.contains("3c4d"));

    const QString login = address + "/proxy?action=login&roomID=101&account=ann&password=";
    // A token is good for one login: the same request fails when it is sent again.
    EXPECT_TRUE(fetch({.url = login + "3c4d"}).body.contains("<result>Success<"));
    EXPECT_FALSE(fetch({.url = login + "3c4d"}).body.contains("<result>Success<"));
    program.terminate();
    // The process object is used again below, so the first run must have ended.
    ASSERT_TRUE(program.waitForFinished());

    // A file that names no account is refused with the reason, and without the token.
    ASSERT_TRUE(Blob("nobody 5e6f\n").saveAs(tokens));
    program.start(buildPath("bin/parlobox-devserver"),
                  {"--http-port=0", "--rtmp-port=0", "--rtmfp-port=0", "--login-tokens", tokens});
    // No terminate here: the program has to give up on its own.
    ASSERT_TRUE(program.waitForFinished());
    EXPECT_EQ(program.exitCode(), 1);
    const QByteArray errors = program.readAllStandardError();
    // The reason names the file, so that the user can find it, but must not repeat the token.
    EXPECT_TRUE(errors.contains(tokens.toUtf8())) << errors.toStdString();
    EXPECT_FALSE(errors.contains("5e6f"));
}

} // namespace
} // namespace parlobox::devserver
