/*
 * Exercises the development server's rules for entering and leaving a room through client
 * connections that send and receive the same messages a room would. A test brings in clients with
 * join() or connect(), sends events or changes the server's records directly, then reads what each
 * client was sent and what the room lists. takeTypes() hands out the types received so far and
 * starts afresh, so it is called before the step under test to drop the notices of earlier joins.
 * The room is 101 unless another is named. Who acts matters throughout: the same message has
 * different effects from an administrator, the host, a manager or a plain user.
 */
#include "tests/support/server/ServerFixture.h"

namespace parlobox::devserver {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ServerMembership : public ServerFixture {
protected:
    // Uses connect() rather than join(), because the refusal itself is the wanted outcome; its
    // reason is read from the connection's status.
    Value refusalOf(const Object& user, const QString& roomID) { return connect(user, roomID).status["application"]; }
    /// What someone who came now would be told.
    Value snapshot() { return join("admin").last("loadRoomDataEvent"); }

    // Keeps the order of the list, so comparisons with ElementsAre also check each user's place in
    // it.
    static QStringList accountsIn(const Value& users) {
        QStringList accounts;
        for (const Value& user : users.items())
            accounts.append(user["account"].toString());
        return accounts;
    }
};

// With admin, ann and bob in 403, carol is turned away by the user limit, while in 402 the lock
// stops her. An empty login gets the same answer as a wrong password.
TEST_F(ServerMembership, RefusesWhoeverMayNotEnter) {
    join("admin", "403");
    join("ann", "403");
    join("bob", "403");

    EXPECT_EQ(refusalOf(loginOf("carol"), "403"), "error_room_maxUsers");
    EXPECT_EQ(refusalOf(loginOf("carol"), "402"), "error_room_locked");
    // Claiming another userType in the login does not open the lock.
    EXPECT_EQ(refusalOf(loginOf("carol").set("userType", "isServer"), "402"), "error_room_locked");
    EXPECT_EQ(refusalOf(loginOf("carol"), "999"), "error_room_unknown");
    EXPECT_EQ(refusalOf(loginOf("carol").set("password", "wrong"), "101"), "error_user_password");
    EXPECT_EQ(refusalOf({}, "101"), "error_user_password");
    // The host enters both the locked room and the full one that have just refused carol.
    join("host", "402");
    join("host", "403");
}

TEST_F(ServerMembership, RecordsAreCompleteTruthfulAndFreeOfPasswords) {
    WireClient& host = join("host");
    join("admin");
    // What a client claims about itself here is false, except for videoID. The record sent out
    // must carry the server's own id, name, rights and microphone state: roomAdmin 1 becomes 0,
    // onMic 2 becomes 0 and the NaN in hasMic becomes 0, while videoID "7" is passed on.
    const Object lies{{"id", "1"}, {"name", "Boss"}, {"roomAdmin", 1}, {"onMic", 2}, {"hasMic", NaN}, {"videoID", "7"}};

    WireClient& ann = connect(merged(loginOf("ann"), lies));

    const Value snapshot = ann.last("loadRoomDataEvent");
    // The administrator joined before ann but is not in the list.
    EXPECT_THAT(accountsIn(snapshot["roomUserList"]), ElementsAre("host", "ann"));
    EXPECT_EQ(snapshot["serverUser"]["account"], "host");
    // Pins the size of the whole room record, so a member added to or removed from it has to be
    // matched here.
    EXPECT_EQ(snapshot["room"].object().size(), 62u);
    EXPECT_EQ(
        pick(snapshot["user"].object(), {"id", "name", "roomAdmin", "onMic", "hasMic", "videoID"}),
        (Object{
            {"id", idOf("ann")}, {"name", "Ann"}, {"roomAdmin", 0}, {"onMic", 0}, {"hasMic", 0}, {"videoID", "7"}}));
    EXPECT_EQ(host.last("onlineNotifyEvent")["user"], snapshot["user"]);

    // A complete login record travels inside this message, so it also checks that relaying a
    // message does not carry such a record on to ann.
    host.send({{"red5Type", "lockEvent"}, {"lock", 0}, {"users", List{loginOf("host")}}});
    ann.sync();
    EXPECT_FALSE(describe(ann.messages).contains("demo"));
    EXPECT_THAT(ann.takeTypes(), ElementsAre("loadRoomDataEvent", "onlineNotifyEvent", "lockEvent"));
}

TEST_F(ServerMembership, ASecondLoginEndsTheFirstButAReconnectResumes) {
    WireClient& host = join("host");
    WireClient& first = join("ann");
    // The same login object sent again counts as a reconnect, whereas a further loginOf() for the
    // account is a new login. It is kept here because the test needs both cases.
    const Object login = loginOf("ann");
    host.takeTypes();

    WireClient& second = connect(login);
    EXPECT_EQ(first.last("disconnectEvent")["errorClass"], "repeatLogin");
    EXPECT_THAT(host.takeTypes(), ElementsAre("leaveNotifyEvent", "onlineNotifyEvent"));

    // Set straight on the server's member, so the 2 can reach the resumed client only if that
    // member was carried over instead of made anew. The host then sees no leave, and the replaced
    // connection closes without a disconnectEvent.
    server.room("101").member(idOf("ann"))->user.set("onMic", 2);
    WireClient& resumed = connect(login);
    EXPECT_THAT(second.all("disconnectEvent"), IsEmpty());
    EXPECT_FALSE(second.connection.connected());
    EXPECT_EQ(resumed.last("loadRoomDataEvent")["user"]["onMic"], 2);
    EXPECT_THAT(host.takeTypes(), ElementsAre("onlineNotifyEvent"));
}

// The flag is kept for the user and the room together: after a leave it is still 1 in 101, but 0
// in 102.
TEST_F(ServerMembership, BansOutlastAVisit) {
    WireClient& ann = join("ann");
    server.room("101").member(idOf("ann"))->user.set("limitMessageFlag", 1);

    ann.connection.close();
    // The server notices the close some time later. Joining before the member is gone would not
    // show that the flag outlasts the visit.
    ASSERT_TRUE(waitUntil([&] { return server.room("101").members().empty(); }));

    EXPECT_EQ(join("ann").last("loadRoomDataEvent")["user"]["limitMessageFlag"], 1);
    EXPECT_EQ(join("ann", "102").last("loadRoomDataEvent")["user"]["limitMessageFlag"], 0);
}

TEST_F(ServerMembership, AFeatureHearsOfALeaveAfterTheRoomHas) {
    // Counts joins in the room's own state. Bob's join in 102 must not count in 101, where ann and
    // the host make 2; the host's snapshot includes his own join, so onJoin() runs before
    // addToSnapshot(). The broadcast from onLeave() marks the moment the feature is told, to
    // compare with the room's own notice.
    struct Visits : Feature {
        void onJoin(Room& room, Member&) override { ++room.state<int>(); }
        void addToSnapshot(Room& room, const Member&, Object& to) override { to.set("visits", room.state<int>()); }
        void onLeave(Room& room, const Member&) override { room.broadcast({{"red5Type", "freedEvent"}}); }
    };
    // Added before the first join, so that no visit is missed.
    server.service().chat.addFeature(std::make_unique<Visits>());
    join("bob", "102");
    join("ann");
    WireClient& host = join("host");
    EXPECT_EQ(host.last("loadRoomDataEvent")["visits"], 2);
    host.takeTypes();

    server.dropChat(idOf("ann"));

    EXPECT_THAT(host.takeTypes(), ElementsAre("leaveNotifyEvent", "freedEvent"));
}

TEST_F(ServerMembership, AMessageWithoutTheRightIsDropped) {
    WireClient& host = join("host");
    WireClient& manager = join("manager");
    WireClient& ann = join("ann");
    host.takeTypes();

    // One message carries the members for several types at once, so the type alone varies. The
    // empty type must be dropped as well.
    for (const char* type : {"lockEvent", "dissolveEvent", "kickEvent", "switchLineEvent", "disconnectEvent", ""})
        ann.send({{"red5Type", type}, {"lock", 1}, {"userID", idOf("manager")}});
    manager.send({{"red5Type", "kickEvent"}, {"userID", idOf("host")}});
    manager.send({{"red5Type", "updateRoomProxyEvent"}});

    EXPECT_THAT(host.takeTypes(), IsEmpty());
    // Six messages from ann and two from the manager: dropped messages are still entered in the
    // journal.
    EXPECT_EQ(server.journal().messages().size(), 8u);
}

TEST_F(ServerMembership, AKickIsAnnouncedThenEnforced) {
    WireClient& manager = join("manager");
    WireClient& ann = join("ann");
    ann.takeTypes();

    manager.send({{"red5Type", "kickEvent"}, {"operatorType", "isAdmin"}, {"userID", idOf("ann")}});

    // The sender claimed "isAdmin"; the server puts in the operator type it knows him by.
    EXPECT_EQ(ann.last("kickEvent")["operatorType"], "isUser");
    EXPECT_EQ(ann.last("disconnectEvent")["errorClass"], "killUser");
    // The announcement has to come first, since nothing can reach ann once she is disconnected.
    EXPECT_THAT(ann.takeTypes(), ElementsAre("kickEvent", "disconnectEvent"));
    EXPECT_EQ(manager.all("leaveNotifyEvent").size(), 1u);
}

// The kick time counts in minutes and ends exactly on time: with "2", ann is refused at 1:59 and
// admitted at 2:00. It holds for her account in this room, whichever login she uses.
TEST_F(ServerMembership, AKickedUserIsKeptOutOfThatRoomForTheKickTime) {
    server.settings().config.set("kickTime", "2");
    WireClient& host = join("host");
    // The logins of ann and bob are kept and sent with connect(), so that the very same ones can
    // be used again later as reconnects.
    const Object annsLogin = loginOf("ann");
    connect(annsLogin);
    join("manager");
    const Object bobsLogin = loginOf("bob");
    connect(bobsLogin);
    const auto kick = [&](const QString& account) {
        host.send({{"red5Type", "kickEvent"}, {"userID", idOf(account)}});
    };
    kick("ann");
    kick("manager");

    // His reconnect, and any new login of his account, is refused; nobody is told of it.
    host.takeTypes();
    EXPECT_EQ(refusalOf(annsLogin, "101"), "error_user_kicked");
    for (const char* account : {"ann", "manager"})
        EXPECT_EQ(refusalOf(loginOf(account), "101"), "error_user_kicked") << account;
    EXPECT_THAT(host.takeTypes(), IsEmpty());
    EXPECT_THAT(accountsIn(server.room("101").listedUsers()), ElementsAre("host", "bob"));

    // A member who stayed comes back through his reconnect as before, in his old place.
    EXPECT_EQ(connect(bobsLogin).status["code"], "NetConnection.Connect.Success");
    EXPECT_THAT(host.takeTypes(), ElementsAre("onlineNotifyEvent"));
    EXPECT_THAT(accountsIn(server.room("101").listedUsers()), ElementsAre("host", "bob"));

    // Not somebody else at the same address, not he in another room, and not the host kicked by an administrator.
    join("carol");
    join("ann", "102");
    join("admin").send({{"red5Type", "kickEvent"}, {"userID", idOf("host")}});
    join("host");

    // The host was kicked by the administrator and came straight back, so he now stands last
    // instead of first.
    EXPECT_THAT(accountsIn(server.room("101").listedUsers()), ElementsAre("bob", "carol", "host"));

    clock.advance(2min - 1s);
    EXPECT_EQ(refusalOf(loginOf("ann"), "101"), "error_user_kicked");
    clock.advance(1s);
    EXPECT_EQ(connect(loginOf("ann")).status["code"], "NetConnection.Connect.Success");
}

TEST_F(ServerMembership, AKickWithoutAKickTimeKeepsNobodyOut) {
    server.settings().config.set("kickTime", "");
    WireClient& host = join("host");
    join("ann");
    host.send({{"red5Type", "kickEvent"}, {"userID", idOf("ann")}});

    EXPECT_EQ(connect(loginOf("ann")).status["code"], "NetConnection.Connect.Success");
}

// The administrator stays and sees two leaves, those of ann and of the host who dissolved the
// room. Ann is sent dissolveEvent alone, without the disconnectEvent that a kick brings. Lock 1
// then keeps her out until the administrator sends the event with lock 0.
TEST_F(ServerMembership, DissolvingEmptiesAndLocksTheRoom) {
    WireClient& admin = join("admin");
    WireClient& host = join("host");
    WireClient& ann = join("ann");
    ann.takeTypes();

    host.send({{"red5Type", "dissolveEvent"}, {"lock", 1}, {"msg", "Bye"}});
    EXPECT_THAT(ann.takeTypes(), ElementsAre("dissolveEvent"));
    EXPECT_EQ(admin.all("leaveNotifyEvent").size(), 2u);
    EXPECT_EQ(refusalOf(loginOf("ann"), "101"), "error_room_locked");

    admin.send({{"red5Type", "dissolveEvent"}, {"lock", 0}});
    join("ann");
}

TEST_F(ServerMembership, ChangesAreInTheNextSnapshot) {
    WireClient& host = join("host");
    server.room("101").record.set("endRoomTime", "2026-03-02 09:45:00");

    // Both rules are switched on in turn, yet the snapshot below has approvalChatFlag at 0 and
    // onlyToAdminChatFlag at 1, so the order of the two matters to the expected result.
    for (const char* rule : {"approvalChatFlag", "onlyToAdminChatFlag"})
        host.send({{"red5Type", "editRoomEvent"}, {"editType", rule}, {"editData", "1"}});
    host.send({{"red5Type", "switchLineEvent"}, {"userID", idOf("host")}, {"rtmp", "rtmp://192.168.100.200:1935/v"}});
    server.inject("101", {{"red5Type", "updateRoomProxyEvent"}, {"room", Object{{"note", "Break"}}}});

    // The injected message named just the note; members receive it with the room's id, user limit
    // and two further members added.
    EXPECT_EQ(host.last("updateRoomProxyEvent")["room"].object(),
              (Object{{"id", "101"}, {"note", "Break"}, {"roomMaxUsers", 200}, {"rtmptVideo", ""}, {"rtmptChat", ""}}));
    const Value next = snapshot();
    EXPECT_EQ(pick(next["room"].object(), {"note", "approvalChatFlag", "onlyToAdminChatFlag"}),
              (Object{{"note", "Break"}, {"approvalChatFlag", 0}, {"onlyToAdminChatFlag", 1}}));
    // The address of the new line is shown to members with its middle part replaced by a star.
    EXPECT_EQ(next["serverUser"]["netType"], "LAN-192.*00.200");
    EXPECT_EQ(next["endRoomTiming"], 45);
}

} // namespace
} // namespace parlobox::devserver
