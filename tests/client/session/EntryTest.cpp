/*
 * Takes clients from their launch text through start-up, server switch, login and entry into a
 * room, and on to leaving it, against the classroom's development server. A test shapes the server
 * first, by its settings, its rooms or a filter on its HTTP replies, then acts through the
 * session's objects or a click. classroom.settle lets the replies arrive and classroom.advance
 * moves the clock, so state, toasts and journal are read after one of them wherever a reply or a
 * timer is involved. Filters and server settings stay in force for the rest of a test unless it
 * replaces them.
 */
#include "client/session/LaunchArguments.h"
#include "client/session/Session.h"
#include "tests/support/classroom/Classroom.h"

#include <QDirIterator>
#include <QLoggingCategory>

using namespace parlobox;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class Entering : public ClassroomTest {
protected:
    // Gives one form action a fixed reply; for other actions the filter returns false and leaves
    // the request to the server. The lambda copies both strings because it runs after this call
    // has returned. A later call replaces the filter, so one action at a time is answered this
    // way.
    void answer(const QString& action, const QString& body) {
        classroom.server.service().http.setFilter([=](const devserver::Request& request, const auto& respond) {
            if (request.form.value("action") != action)
                return false;
            respond(devserver::Response::text(body));
            return true;
        });
    }

    // Truncates first, so that a shorter text leaves no tail of the old one, and reports a partly
    // written file as a failure.
    static bool write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    }

    static DeviceFacts phone(const char* runtime) {
        return {.runtimeVersion = runtime, .os = "Phone", .screen = {720, 1280}, .statusBarHeight = 48};
    }
};

TEST(LaunchArguments, BothSyntaxes) {
    LaunchValues launch;
    // The text goes in as Base64, as getArgs expects it, and every call fills the same
    // LaunchValues, so what one text sets is still there for the next.
    const auto read = [&](const QByteArray& text) { return getArgs(text.toBase64(), launch); };

    // What stands before the question mark is ignored. Of the two roomID values the last wins,
    // password=a=b is cut at its second equals sign and gives "a", and a name without a value
    // makes the numeric visitorFlag NaN. The way back is encoded once more inside the text.
    EXPECT_EQ(read("x?roomID=1&roomID=12&password=a=b&visitorFlag&backUrl=" + QByteArray("http://b").toBase64()), "");
    EXPECT_EQ(launch.roomID(), "12");
    EXPECT_EQ(launch.password, "a");
    EXPECT_TRUE(std::isnan(launch.visitorFlag));
    EXPECT_EQ(launch.backUrl, "http://b");

    // The other syntax parts its fields with bars and colons. A literal null empties roomID, while
    // password, which is not named here, keeps the "a" of the first text.
    EXPECT_EQ(read("roomID:null|lang:en_US"), "en_US");
    EXPECT_EQ(launch.roomID(), "");
    EXPECT_EQ(launch.password, "a");
    // The language returned is used to pick files, so one that climbs out of its folder is
    // answered with empty text.
    EXPECT_EQ(read("lang=../../etc"), "");
}

TEST_F(Entering, VideoLinesInEveryForm) {
    struct Case {
        const char* value;
        QString play, publish, lines;
        bool isCluster;
    };
    // The first row has separate lists: publishing takes A, playing takes C, and the lines offered
    // are those of the play list. In the second, playAUTO_ is gone from the play address but stays
    // in the first line. In the last, the address is trimmed to "A/" while the line keeps its
    // spaces, hence the blank after the equals sign and the two at the end.
    const Case cases[] = {{"publish_A|B,playDNS_C|D", "C/", "A/", "Server01=C Server02=D ", true},
                          {"publish_A,playAUTO_C|D", "C/", "A/", "Server01=playAUTO_C Server02=D ", true},
                          {"netLine_A|B", "A/", "A/", "Server01=A Server02=B ", true},
                          {"One|A@Two|B", "A/", "A/", "One=A Two=B ", false},
                          {" A/ ", "A/", "A/", "Default= A/  ", false}};
    auto& ann = classroom.launch();
    // An empty room set by hand is enough to resolve addresses, so no login is needed.
    ann.model().live.currentRoom = std::make_shared<Room>();
    for (const Case& each : cases) {
        // Drops what the row before resolved, so that this row's text is read afresh.
        ann.session.addresses.forget();
        ann.model().room().rtmptVideo = each.value;

        EXPECT_EQ(ann.session.addresses.getRtmptVideo(), each.play);
        EXPECT_EQ(ann.session.addresses.getRtmptPublishVideo(), each.publish);
        // The lines are read after the two getters because resolving the addresses is what fills
        // the list and sets isCluster.
        QString lines;
        for (const LineOption& line : ann.model().connections.lineList)
            lines += line.title().str() + '=' + line.rtmp().str() + ' ';
        EXPECT_EQ(lines, each.lines);
        EXPECT_EQ(ann.model().connections.isCluster, each.isCluster);
    }

    ann.model().currentPlatform = PLATFORM_IOS;
    // On iOS the rtmpt address turns into rtmp and its port 80 gives way to the configured
    // rtmpRecordPort. The path already ends in a slash and gets another, which makes "/chat//".
    ann.model().room().rtmptChat = "rtmpt://h:80/chat/";
    EXPECT_EQ(ann.session.addresses.getRtmptChat(),
              "rtmp://h:" + ann.model().webConfig.text("rtmpRecordPort") + "/chat//");
}

TEST_F(Entering, NothingOfOneRoomsSettingsReachesTheNext) {
    devserver::Room& first = classroom.server.room("102");
    first.record.set("rtmptVideo", "netLine_rtmp://127.0.0.1:1/a|b")
        .set("fileServer", "http://running.example/fserver/run");
    first.settings.set("messageMaxChars", 7);
    auto& ann = classroom.launch();
    // Room 102 is only looked up here. The login further down enters the classroom's own room, so
    // whatever of 102 is found after it was carried over.
    ann.session.loginForm.roomID = "102";
    ann.session.loginForm.getRoomInfo();
    classroom.settle();
    // Resolving the netLine_ address marks the connections as a cluster, which the last check
    // expects to be undone.
    ann.session.addresses.getRtmptVideo();
    EXPECT_EQ(ann.model().config.messageMaxChars, 7);
    // The address is cut after its last slash, so "run" goes and "/fserver/" stays.
    EXPECT_EQ(ann.model().roomInfo.fserverServlet, "http://running.example/fserver/");

    classroom.login(ann, "ann");

    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
    EXPECT_EQ(ann.model().config.messageMaxChars, 100);
    EXPECT_FALSE(ann.model().connections.isCluster);
}

TEST_F(Entering, ARoomNumberLeftInTheFieldHasItsVideoServersResolvedAgain) {
    auto& ann = classroom.launch();
    LoginForm& form = ann.session.loginForm;
    form.roomID = classroom.roomID;
    form.getRoomInfo();
    classroom.settle();
    // What a line chosen earlier for the same room leaves behind.
    Connections& connections = ann.model().connections;
    // Nothing is expected to answer at this address, so the entry below works only if both fields
    // are resolved anew.
    connections.rtmptVideo = connections.rtmptPublishVideo = "rtmp://127.0.0.1:1/gone";
    // The number is the same as before; the lookup must still replace the addresses.
    form.getRoomInfo();
    classroom.settle();

    classroom.login(ann, "ann");
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
    // One connect for playing and one for publishing.
    EXPECT_EQ(classroom.server.journal().connects("video").size(), 2);
}

TEST_F(Entering, TheRoomDecidesTheRole) {
    // In room 404 ann is the host and the account called host an ordinary user, so a role guessed
    // from the account name would fail here.
    classroom.roomID = "404";
    EXPECT_TRUE(classroom.join("ann").self().isServer());
    EXPECT_TRUE(classroom.join("host").self().isUser());
    EXPECT_TRUE(classroom.join("admin").self().isAdmin());
}

TEST_F(Entering, APortalOverHttpIsAlsoBridgedOverHttpsButNotTheOtherWay) {
    struct Case {
        const char* configured;
        const char* secure;
    };
    auto& ann = classroom.launch();
    // Port 80 is left out of the https form, since it belongs to plain http, while another port
    // such as 8480 is kept. A nullptr means that the configured address stands alone, which holds
    // for https and also for an empty address: the list then has one empty entry.
    for (const Case& c : {Case{"http://portal.example/live.html?a=1", "https://portal.example/live.html?a=1"},
                          Case{"http://portal.example:80/", "https://portal.example/"},
                          Case{"http://portal.example:8480/", "https://portal.example:8480/"},
                          Case{"https://portal.example/", nullptr}, Case{"", nullptr}}) {
        ann.model().appData.ieUrl = c.configured;
        QStringList expected{c.configured};
        if (c.secure)
            expected.append(c.secure);
        EXPECT_EQ(ann.session.portal.bridgedAddresses(), expected);
    }
}

// A way back that the portal handed over is bridged for the page that leaving the room opens, and no longer.
TEST_F(Entering, AHandedBackWayIsForgottenOnceItsRoomIsLeftOrTheServerChanges) {
    // With the portal on, a launch ends at the portal's page and not at the login form.
    classroom.server.settings().portal = true;
    const QString wayBack = "http://back.example/page";
    const auto launchText = [&](const QByteArray& values) { return QByteArray("parlobox?" + values).toBase64(); };
    // launchText encodes the whole text again, so the address passes through Base64 twice.
    const QByteArray handing = "|backUrl:" + wayBack.toUtf8().toBase64();
    auto& ann = classroom.launch();
    Portal& portal = ann.session.portal;
    ASSERT_EQ(ann.state(), STATE_VIEW_IE);

    portal.jsCallAsLive(launchText("roomID:101|account:ann|password:demo|visitorFlag:0" + handing));
    classroom.settle();
    ASSERT_EQ(ann.model().room().id(), "101");
    ann.session.exit.leaveRoom();
    ASSERT_EQ(portal.url(), wayBack);
    EXPECT_THAT(portal.bridgedAddresses(), testing::Contains(wayBack));

    // The way back enters another room without handing over a way of its own, and is shown again after it.
    portal.jsCallAsLive(launchText("roomID:102|lang:en_US"));
    classroom.settle();
    ASSERT_EQ(ann.model().room().id(), "102");
    ann.session.exit.leaveRoom();
    ASSERT_EQ(portal.url(), wayBack);
    EXPECT_THAT(portal.bridgedAddresses(), testing::Not(testing::Contains(wayBack)));

    // An entry that fails shows the way back with its bridge; a server switch then takes the bridge away.
    portal.jsCallAsLive(launchText("roomID:999" + handing));
    classroom.settle();
    classroom.advance(3s);
    ASSERT_EQ(portal.url(), wayBack);
    EXPECT_THAT(portal.bridgedAddresses(), testing::Contains(wayBack));
    // It shares the classroom's clock, so advancing the classroom moves both servers alike.
    devserver::DevServer other(classroom.clock);
    ann.session.serverSwitch.getWebConfigUrl(other.httpUrl());
    classroom.settle();
    ASSERT_EQ(ann.model().launch.server(), other.httpUrl());
    EXPECT_THAT(portal.bridgedAddresses(), testing::Not(testing::Contains(wayBack)));
}

TEST_F(Entering, AnUnreadableReplyCountsAsARefusal) {
    for (const char* action : {"login", "roomInfo"}) {
        // Each turn replaces the filter of the turn before, so the first fails at the login and
        // the second, with the login working again, at the room's data.
        answer(action, "<html>Bad gateway");
        auto& ann = classroom.join("ann");

        EXPECT_EQ(ann.state(), STATE_VIEW_LOGIN);
        // A failed entry has to end, not just show its message, or the client would go on counting
        // as entering.
        EXPECT_FALSE(ann.session.entry.underWay());
        EXPECT_THAT(ann.toasts, ElementsAre(ann.text("UIInitialize_LoadError")));
    }
}

TEST_F(Entering, StartUpSaysWhyItStoppedAndCanBeTriedAgain) {
    // The folder is empty, so start-up stops at the first file it needs, webConfig.xml.
    const QTemporaryDir folder;
    auto& ann = classroom.launch({.appFolder = folder.path()});
    EXPECT_TRUE(ann.session.startup.failure().contains("webConfig.xml"));
    ann.screenshot("startup-failed");

    // Once the files are there the retry gets past them and stops at the application data instead.
    // The noise on both sides of the XML is skipped, and the reason shown is the reply's own
    // resultInfo.
    ASSERT_TRUE(classroom.server.writeAppDir(folder.path()));
    answer("appData",
           "noise<?xml version=\"1.0\"?><root><result>No</result><resultInfo>Closed</resultInfo></root>noise");
    ann.click("UIInitialize_Retry");
    classroom.settle();
    EXPECT_EQ(ann.session.startup.failure(), "Closed");

    // An empty filter hands appData back to the server, and the third attempt runs through.
    classroom.server.service().http.setFilter({});
    ann.click("UIInitialize_Retry");
    classroom.settle();
    EXPECT_EQ(ann.state(), STATE_VIEW_LOGIN);
    EXPECT_EQ(ann.core.lang.current(), "en_US");
}

TEST_F(Entering, WithoutItsFilesStartUpStillSpeaksTheWantedLanguage) {
    const QTemporaryDir folder;
    // No language file can be read here, so the words must come from the client itself. The last
    // launch text names no language and gets the Chinese message.
    const std::pair<const char*, const char*> cases[] = {
        {"lang=en_US", "The configuration file "}, {"lang=zh_CN", "配置文件 "}, {"roomID=101", "配置文件 "}};
    for (const auto& [launch, failure] : cases) {
        auto& ann = classroom.launch({.launch = launch, .appFolder = folder.path()});
        EXPECT_TRUE(ann.session.startup.failure().startsWith(failure)) << launch;
        EXPECT_TRUE(ann.session.startup.failure().contains("webConfig.xml")) << launch;
        classroom.remove(ann);
    }
}

// Stands outside the test because qInstallMessageHandler takes a plain function pointer, and a
// lambda that captured a local list would not convert to one.
QStringList logged;

TEST_F(Entering, ADamagedLanguageFileOrAnUnreadableReplyStopsStartUpWithItsReason) {
    const QTemporaryDir folder;
    ASSERT_TRUE(classroom.server.writeAppDir(folder.path()));
    const QString english = folder.filePath("lang/en_US/en_US.xml");
    const QByteArray intact = readFile(english);
    // Without this check an unread file would be written back empty further down and the test
    // would fail in a misleading place.
    ASSERT_FALSE(intact.isEmpty());
    // The text breaks off inside a tag, so the file exists but cannot be parsed.
    ASSERT_TRUE(write(english, "<lang value=\"en_US\"><node"));

    auto& ann = classroom.launch({.appFolder = folder.path()});
    EXPECT_TRUE(ann.session.startup.failure().contains("en_US.xml")) << ann.session.startup.failure().toStdString();

    // The file is mended before the retry, so only the application data can stop it. That reply
    // carries no reason of its own, hence the general load fault.
    ASSERT_TRUE(write(english, intact));
    answer("appData", "<html>Bad gateway</html>");
    ann.click("UIInitialize_Retry");
    classroom.settle();
    EXPECT_EQ(ann.session.startup.failure(), ann.text("Public_LoadFault"));
    ann.screenshot("startup-no-application-data");
    EXPECT_EQ(ann.state(), STATE_VIEW_INITIALIZE);
}

TEST_F(Entering, TheConfigurationIsLoggedWithoutItsSecret) {
    classroom.server.settings().config.set("developID", "5ec4e7000000000000000000-000000000000");
    QLoggingCategory::setFilterRules("parlobox.config.debug=true");
    const auto previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { logged.append(text); });
    classroom.launch();
    // The handler is taken back right after the launch, so later messages do not end up in the
    // list.
    qInstallMessageHandler(previous);
    QLoggingCategory::setFilterRules({});

    const QString lines = logged.join('\n');
    // Proves that the configuration was logged at all; otherwise the absence of the secret would
    // say nothing. The last check looks for its first characters only, so a shortened secret would
    // be found too.
    EXPECT_TRUE(lines.contains("<http_url>")) << lines.toStdString();
    EXPECT_TRUE(lines.contains("<developID>(hidden)</developID>"));
    EXPECT_FALSE(lines.contains("5ec4e7"));
}

TEST_F(Entering, ARememberedPasswordIsInTheKeychainAndOnlyForItsServer) {
    devserver::DevServer other(classroom.clock);
    other.settings().config.set("domain", "other.example");
    auto& ann = classroom.launch();
    ann.session.serverSwitch.editServer("127.0.0.1:1");
    classroom.settle();
    EXPECT_EQ(ann.model().config.domain, "127.0.0.1");
    ann.session.serverSwitch.editServer(other.httpUrl());
    classroom.settle();
    ann.session.loginForm.cbRememberLogin = true;
    classroom.login(ann, "ann");
    // The login went to the server switched to, not to the classroom's.
    ASSERT_EQ(other.journal().connects("chat").size(), 1);
    for (QDirIterator files(ann.folder.path(), QDir::Files); files.hasNext();)
        EXPECT_FALSE(readFile(files.next()).contains("demo"));

    // The same store folder with a copy of the keychain stands for a second start on the same
    // device. Account and password are filled in once the client is on the server they were saved
    // for, and are emptied when it moves to another.
    auto& again = classroom.launch({.storeFolder = ann.folder.path()});
    again.keychain.secrets = ann.keychain.secrets;
    again.session.serverSwitch.getWebConfigUrl(other.httpUrl());
    classroom.settle();
    EXPECT_EQ(again.session.loginForm.account(), "ann");
    EXPECT_EQ(again.session.loginForm.password(), "demo");

    again.session.serverSwitch.editServer(classroom.server.httpUrl());
    classroom.settle();
    EXPECT_EQ(again.session.loginForm.account(), "");
    EXPECT_EQ(again.session.loginForm.password(), "");
}

TEST_F(Entering, AServerSwitchThatALoginOvertakesChangesNothingOfTheEntry) {
    devserver::DevServer other(classroom.clock);
    other.settings().config.set("domain", "other.example");
    // The other server is slow with its configuration, and the user logs in meanwhile.
    std::function<void()> release;
    other.service().http.setFilter([&](const devserver::Request& request, const auto& respond) {
        // The probe carries the user parameter; the load that follows it does not.
        if (!request.path.endsWith("webConfig.xml") || request.form.contains("userParameter"))
            return false;
        // Keeps respond by value, so the reply can be sent long after the filter has returned.
        release = [&other, respond] { respond(devserver::Response::bytes(other.webConfig(), "text/xml")); };
        return true;
    });
    auto& ann = classroom.launch();
    const QString domain = ann.model().config.domain;
    ann.session.serverSwitch.editServer(other.httpUrl());
    // The login must not start before the configuration request is held back, or there would be
    // nothing for it to overtake.
    ASSERT_TRUE(waitUntil([&] { return bool(release); }));
    LoginForm& form = ann.session.loginForm;
    form.roomID = classroom.roomID;
    form.account = "ann";
    form.password = "demo";
    form.loginAsMember();
    ASSERT_TRUE(ann.session.entry.underWay());

    // The late configuration arrives while the entry is under way. The domain read before the
    // switch shows that it was not applied.
    release();
    classroom.settle();
    classroom.advance(3s);
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
    EXPECT_EQ(ann.model().config.domain, domain);
    EXPECT_EQ(ann.model().room().id(), classroom.roomID);
    EXPECT_NE(classroom.server.room(classroom.roomID).member(ann.id()), nullptr);
    EXPECT_THAT(other.journal().connects("chat"), IsEmpty());
}

TEST_F(Entering, AKickedUserIsKeptOutOfTheRoomForTheConfiguredMinutes) {
    auto& manager = classroom.join("manager");
    auto& ann = classroom.join("ann");
    manager.session.administration.kickHandle(ann.id());
    // The kick first asks the manager, and his yes is what sends it.
    manager.alerts.back().yesResult();
    classroom.settle();
    ASSERT_EQ(ann.state(), STATE_VIEW_CONNECTERROR);
    // The ban belongs to room 101 alone; 102 lets the same user in at once.
    classroom.roomID = "102";
    classroom.login(ann, "ann");
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
    ann.session.exit.leaveRoom();
    classroom.roomID = "101";

    // The shipped configuration keeps a kicked user out for five minutes.
    const std::pair<Milliseconds, QString> cases[] = {{61s, ann.text("UIInitialize_Minute", 4)},
                                                      {240s, ann.text("UIInitialize_Minute", 1)},
                                                      {250s, ann.text("UIInitialize_Second", 50)},
                                                      {300s, ""}};
    // The cases count from the kick, so the clock moves by the differences: 61, 179, 10 and 50
    // seconds. After 61 seconds 239 are left, rounded up to 4 minutes; after 240 a full minute is
    // left; after 250 the rest is under a minute and is given as 50 seconds.
    Milliseconds elapsed{0};
    for (const auto& [since, period] : cases) {
        classroom.advance(since - elapsed);
        elapsed = since;
        ann.toasts.clear();
        classroom.login(ann, "ann");
        if (period.isEmpty()) {
            EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
        } else {
            EXPECT_THAT(ann.toasts, ElementsAre(ann.text("UIInitialize_KickedOut", period)));
            EXPECT_NE(ann.state(), STATE_VIEW_ROOM);
        }
    }
}

TEST_F(Entering, ChatIsArchivedOnlyWhereTheRoomKeepsIt) {
    const Object line{{"sendUserID", "11"},    {"sendUserName", "Ann & co"}, {"sendUserType", "isUser"},
                      {"acceptUserID", "0"},   {"acceptUserName", "All"},    {"acceptUserType", "isUser"},
                      {"content", "hi & bye"}, {"fontObj", Object{}}};
    // Both rooms get the same call, and only 404 may leave a saveChat in the journal.
    for (const char* room : {"101", "404"}) {
        classroom.roomID = room;
        auto& ann = classroom.join("ann");
        ann.core.proxy.httpSaveChatProxy(line, ann.core.stay.scope());
        classroom.settle();
    }

    const auto archived = classroom.server.journal().actions("saveChat");
    ASSERT_EQ(archived.size(), 1);
    EXPECT_EQ(archived[0].value("roomID"), "404");
    EXPECT_EQ(archived[0].value("sendUserID"), "11");
    // Names and content arrive percent-encoded, the blank as %20 and the ampersand as %26.
    EXPECT_EQ(archived[0].value("sendUserName"), "Ann%20%26%20co");
    EXPECT_EQ(archived[0].value("content"), "hi%20%26%20bye");
    EXPECT_FALSE(archived[0].contains("password") || archived[0].contains("fontObj"));
}

TEST_F(Entering, TheStorageQuotaIsAskedOnlyWhereTheRoomSetsOne) {
    auto& ann = classroom.join("ann");
    int allowed = 0;
    const auto allow = [&] { ++allowed; };
    // With the room's flag unset the callback runs within the call, without a request; that is why
    // nothing has to settle first.
    ann.core.storage.checkDirSize(&ann.core.stay, allow, 3.5);
    EXPECT_EQ(allowed, 1);

    ann.model().roomInfo.checkDirSizeFlag = 1;
    answer("checkDirSize", "<?xml version=\"1.0\"?><root><result>No</result><resultInfo>Full</resultInfo>"
                           "<totalStorageSize>200.456</totalStorageSize><usedStorageSize>199.999</usedStorageSize>"
                           "<storageCycle>30</storageCycle></root>");
    // Both calls are refused, but the one with false as its last argument shows nothing, so a
    // single toast is left.
    ann.core.storage.checkDirSize(&ann.core.stay, allow, 3.5, false);
    ann.core.storage.checkDirSize(&ann.core.stay, allow, 3.5);
    classroom.settle();
    EXPECT_EQ(allowed, 1);
    // Sizes are cut after two decimals, not rounded: 200.456 gives 200.45 and 199.999 gives
    // 199.99.
    EXPECT_EQ(ann.core.storage.totalStorageSize(), 200.45);
    EXPECT_EQ(ann.core.storage.usedStorageSize(), 199.99);
    EXPECT_EQ(ann.core.storage.storageCycle(), 30);
    EXPECT_THAT(ann.toasts, ElementsAre("Full"));

    answer("checkDirSize", "<?xml version=\"1.0\"?><root><result>Success</result></root>");
    ann.core.storage.checkDirSize(&ann.core.stay, allow, 3.5);
    classroom.settle();
    EXPECT_EQ(allowed, 2);
    // A reply without sizes sets them back to zero; those of the refusal do not linger.
    EXPECT_EQ(ann.core.storage.totalStorageSize(), 0);
}

TEST_F(Entering, AnAddressIsOpenedWithItsQuery) {
    auto& ann = classroom.launch();
    ann.core.links.forwardURL("http://h/export", "id=1");
    ann.core.links.forwardURL("http://h/export?room=2", "id=1");
    ann.core.links.forwardURL("file:///etc/passwd", "id=1");
    // The query is joined with a question mark, or with an ampersand where the address has a query
    // already. The file address is not opened, so three calls give two entries.
    EXPECT_THAT(ann.openedUrls, ElementsAre(QUrl("http://h/export?id=1"), QUrl("http://h/export?room=2&id=1")));
}

TEST_F(Entering, OnlyPhonesAreForcedToUpgrade) {
    classroom.server.settings().version = {
        {"upgrade", "true"}, {"version", "0.9.9"}, {"upgradeVersion", ""}, {"latestVersion", "store://parlobox"}};
    EXPECT_THAT(classroom.launch().alerts, IsEmpty());

    auto& android = classroom.launch({.device = phone("AND 1")});
    // Of the 1280 points of height the status bar takes 48, and the room's main area is 100 lower
    // than the 1232 left.
    EXPECT_EQ(android.model().metrics.roomMainHeight(), 1132);
    ASSERT_EQ(android.alerts.size(), 1);
    // The alert is modal and has no close mark, so the user cannot get past it to the login.
    EXPECT_TRUE(android.alerts[0].modal && !android.alerts[0].closeFlag);
    android.alerts[0].yesResult();
    EXPECT_TRUE(android.hasQuit);
    EXPECT_THAT(android.openedUrls, IsEmpty());

    auto& ios = classroom.launch({.device = phone("IOS 1")});
    // The same answer has another effect on iOS: it opens the address in latestVersion and leaves
    // the client in the error state, where Android quits and opens nothing.
    ios.alerts.at(0).yesResult();
    EXPECT_THAT(ios.openedUrls, ElementsAre(QUrl("store://parlobox")));
    EXPECT_EQ(ios.state(), STATE_VIEW_CONNECTERROR);
}

} // namespace
