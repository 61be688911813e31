/*
 * Drives the server's login, room and visitor calls over its own protocol and checks both the
 * replies and the state left behind. A test sends a form through the proxy, takes the user object
 * out of the reply and, where entering matters, connects with that object and reads the room
 * event. Settings are changed on the running server and count from the next request. Time moves
 * when a test advances the clock, so expiry is exact, while closed connections are noticed a
 * little later and must be waited for.
 */
#include "tests/support/server/ServerFixture.h"

#include <QCryptographicHash>

namespace parlobox::devserver {
namespace {

using ServerEntry = ServerFixture;

// Percent-encodes the UTF-8 bytes, so the result is pure ASCII and Latin-1 loses nothing: "a b%"
// becomes "a%20b%25". The tests expect the plain text back, so the service has to undo this layer.
QString encodedOnce(const QString& text) {
    return QString::fromLatin1(text.toUtf8().toPercentEncoding());
}

TEST_F(ServerEntry, ASettingSelectsThePortal) {
    EXPECT_EQ(proxy("appData")["upgradeIosFlag"], "1");

    server.settings().portal = true;
    const Value appData = proxy("appData");

    EXPECT_EQ(appData["upgradeIosFlag"], "0");
    EXPECT_TRUE(fetch({.url = appData["ieUrl"].toString()}).body.contains("jsCallAsLive"));
}

TEST_F(ServerEntry, LoginChecksAccountPasswordAndRoom) {
    const QString digest = QCryptographicHash::hash("demo", QCryptographicHash::Sha256).toHex();
    // The unknown account comes with an empty password, so that a missing account cannot pass as
    // one whose password is empty. Room 999 shows that a right password is not enough without a
    // room to enter.
    const std::pair<Form, bool> cases[] = {
        {{{"account", "ann"}, {"password", "demo"}}, true},
        {{{"account", "ann"}, {"password", digest}, {"encryptPwdFlag", "1"}}, true},
        {{{"account", "ann"}, {"password", "wrong"}}, false},
        {{{"account", "nobody"}, {"password", ""}}, false},
        {{{"account", "ann"}, {"password", "demo"}, {"roomID", "999"}}, false},
        {{{"visitorFlag", "1"}, {"roomID", "404"}}, false},
    };
    for (const auto& [form, isAccepted] : cases) {
        SCOPED_TRACE(form.encode().toStdString());
        const Value reply = proxy("login", form);
        // Comparing each condition with the flag tests both directions: a refused login must also
        // carry an explanation and must not give away ann's id.
        EXPECT_EQ(reply["result"] == "Success", isAccepted);
        EXPECT_EQ(reply["user"]["id"] == idOf("ann"), isAccepted);
        EXPECT_EQ(reply["resultInfo"] == "", isAccepted);
    }
    EXPECT_EQ(proxy("login", {{"lang", "zh_CN"}})["resultInfo"], "账号或密码错误。");
}

TEST_F(ServerEntry, ALoginTokenServesOnceForItsAccountAndIsReplacedByAKey) {
    Accounts& accounts = server.service().accounts;
    EXPECT_FALSE(accounts.addLoginToken("nobody", "t0ken"));
    EXPECT_FALSE(accounts.addLoginToken("ann", ""));
    ASSERT_TRUE(accounts.addLoginToken("ann", "t0ken"));
    const Form withToken{{"account", "ann"}, {"password", "t0ken"}};

    // A try under another account must not use the token up, or the next login would fail. The
    // form is copied first, so withToken stays as it was.
    EXPECT_NE(proxy("login", Form(withToken).set("account", "bob"))["result"], "Success");
    const Value reply = proxy("login", withToken);
    ASSERT_EQ(reply["result"], "Success");
    const QString key = reply["user"]["password"].toString();
    EXPECT_FALSE(key.isEmpty() || key == "t0ken" || key == "demo") << key.toStdString();
    EXPECT_NE(proxy("login", withToken)["result"], "Success");

    // The key, and not the token, is what the client's later calls carry.
    const Form asAnn{{"userID", idOf("ann")}, {"account", "ann"}};
    EXPECT_EQ(proxy("onlineTime", Form(asAnn).set("password", key))["result"], "Success");
    EXPECT_NE(proxy("onlineTime", Form(asAnn).set("password", "t0ken"))["result"], "Success");
    EXPECT_EQ(connect(reply["user"].object()).last("loadRoomDataEvent")["user"]["account"], "ann");
}

TEST_F(ServerEntry, AVisitorCanJoinButNeverAsTheAccountHeNames) {
    // The control character at the end must be dropped from the name, while markup characters and
    // the percent sign survive.
    const Value named = proxy("login", {{"visitorFlag", "1"}, {"account", encodedOnce("小明 <&> 5%\x01")}})["user"];
    const Value impostor = proxy("login", {{"visitorFlag", "1"}, {"account", "host"}})["user"];

    EXPECT_EQ(named["name"], "小明 <&> 5%");
    EXPECT_NE(named["id"], impostor["id"]);
    const Value user = connect(impostor.object()).last("loadRoomDataEvent")["user"];
    EXPECT_EQ(user["visitor"], 1);
    EXPECT_EQ(user["userType"], "isUser");
}

TEST_F(ServerEntry, VisitorAccountsInNoRoomAreForgottenAndTheirNumberIsBounded) {
    const Accounts& accounts = server.service().accounts;
    const auto known = [&](const QString& account) { return accounts.find(account) != nullptr; };
    const auto visit = [&] {
        // Gives every login a time of its own, so that "oldest" is well defined when accounts have
        // to give way.
        clock.advance(1ms);
        return proxy("login", {{"visitorFlag", "1"}});
    };
    const Value guest = visit()["user"];
    WireClient& first = connect(guest.object());
    ASSERT_EQ(first.status["code"], "NetConnection.Connect.Success");

    // While every visitor account is in a room, another visitor waits.
    server.settings().maxVisitors = 1;
    const Value refused = visit();
    EXPECT_EQ(refused["result"], "Fail");
    EXPECT_THAT(refused["resultInfo"].toString().toStdString(), testing::HasSubstr("too many visitors"));

    // A flood of logins that never enter: the oldest give way, and the visitor in the room keeps his account.
    server.settings().maxVisitors = 10;
    QStringList flood;
    for (int login = 0; login < 50; ++login)
        flood << visit()["user"]["account"].toString();
    // Ten accounts may exist and the guest in the room holds one of them, which leaves nine of the
    // fifty.
    EXPECT_EQ(std::ranges::count_if(flood, known), 9);
    EXPECT_TRUE(known(flood.last()));
    EXPECT_TRUE(known(guest["account"].toString()));

    // Out of every room for a while, an account still serves a reconnect; for longer than the grace, it is gone.
    first.connection.close();
    ASSERT_TRUE(waitUntil([&] { return server.room("101").members().empty(); }));
    clock.advance(server.settings().visitorGrace / 2);
    EXPECT_TRUE(known(flood.last()));
    EXPECT_EQ(connect(guest.object()).status["code"], "NetConnection.Connect.Success");
    // The flood has now been outside for one and a half times the grace. No request comes between
    // this step and the count, so the passing of time must be enough to expire them.
    clock.advance(server.settings().visitorGrace);
    EXPECT_EQ(std::ranges::count_if(flood, known), 0);
}

TEST_F(ServerEntry, RoomInfoGivesTheRoleInThatRoomAndNoSecret) {
    EXPECT_TRUE(proxy("roomInfo")["user"].isUndefined());
    EXPECT_EQ(proxy("roomInfo", {{"userID", idOf("ann")}})["user"]["userType"], "isUser");
    EXPECT_EQ(proxy("roomInfo", {{"userID", idOf("ann")}, {"roomID", "404"}})["user"]["userType"], "isServer");

    const Value guarded = proxy("roomInfo", {{"userID", idOf("ann")}, {"roomID", "401"}});
    // A flag that a password is set, not the password itself, which for this room is "sesame".
    EXPECT_EQ(guarded["room"]["roomPwd"], "1");
    EXPECT_FALSE(describe(guarded).contains("sesame") || describe(guarded).contains("demo"));
    EXPECT_EQ(proxy("checkRoomPassword", {{"roomID", "401"}, {"roomPassword", "sesame"}})["result"], "Success");
    EXPECT_NE(proxy("checkRoomPassword", {{"roomID", "401"}, {"roomPassword", ""}})["result"], "Success");
}

TEST_F(ServerEntry, ChangingARoomNeedsAManagersPassword) {
    const Form edit{{"editType", "roomPassword"}, {"editData", encodedOnce("a b%")}};

    EXPECT_NE(proxyAs("ann", "editRoom", edit)["result"], "Success");
    EXPECT_NE(proxyAs("ann", "dissolveRoom")["result"], "Success");
    EXPECT_NE(proxyAs("host", "editRoom", Form(edit).set("password", "wrong"))["result"], "Success");
    // A role that may edit the room is still held to certain fields: the id is not one of them.
    EXPECT_NE(proxyAs("host", "editRoom", Form(edit).set("editType", "id"))["result"], "Success");
    // Checked after all the refusals, because a refused call could still have changed the room.
    EXPECT_EQ(server.room("101").password, "");

    EXPECT_EQ(proxyAs("manager", "editRoom", edit)["result"], "Success");
    EXPECT_EQ(server.room("101").password, "a b%");
}

} // namespace
} // namespace parlobox::devserver
