/*
 * Checks the server's handling of the microphone queue and the wall of videos, and who may change
 * them. Clients send stage events, and the outcome is read twice: from the messages others
 * receive, and from the snapshot of an administrator who joins afterwards, which shows the state
 * the server really holds. Wall lists are reduced to short texts by seats(), so one comparison
 * covers users, slots, polling times and order.
 */
#include "tests/support/server/ServerFixture.h"

namespace parlobox::devserver {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ServerStage : public ServerFixture {
protected:
    // The record as the client received it on entry; it does not follow later changes such as a
    // place in the queue.
    Object userOf(WireClient& client) { return client.last("loadRoomDataEvent")["user"].object(); }

    /// "id:slot:pollingTime" for each user of a wall list.
    static QStringList seats(const Value& users) {
        QStringList seats;
        for (const Value& user : users.items())
            seats << QString("%1:%2:%3")
                         .arg(user["id"].toString(), user["videoIndex"].toString(), user["pollingTime"].toString());
        return seats;
    }

    void hug(WireClient& sender, WireClient& who) {
        sender.send({{"red5Type", "hugUpVideoEvent"}, {"user", userOf(who)}, {"limitPublishAudio", ""}});
    }
};

// The attempts are aimed at bob, at the room as a whole and, in the second one, at ann herself: in
// this room she may not put even her own video up.
TEST_F(ServerStage, APlainUserCannotActForOthersNorForTheRoom) {
    WireClient& host = join("host", "202");
    WireClient& ann = join("ann", "202");
    WireClient& bob = join("bob", "202");
    const Object bobUser = userOf(bob);
    const Object attempts[] = {
        {{"red5Type", "hugUpVideoEvent"}, {"user", bobUser}},
        {{"red5Type", "hugUpVideoEvent"}, {"user", userOf(ann)}},
        {{"red5Type", "changeModeEvent"}, {"roomMode", 2}},
        {{"red5Type", "changeLayoutEvent"}, {"layout", "4"}},
        {{"red5Type", "limitVideoEvent"}, {"userID", bobUser["id"]}, {"limit", 1}},
        {{"red5Type", "limitAllAudioEvent"}, {"limit", 1}},
        {{"red5Type", "limitManageEvent"}, {"userID", bobUser["id"]}, {"limit", 0}},
        {{"red5Type", "startPollingEvent"}, {"pollingLength", 10}},
        {{"red5Type", "remoteSettingEvent"}, {"userID", bobUser["id"]}, {"settingCode", "pVideoChange"}},
        {{"red5Type", "hugVideosEvent"}, {"users", List{bobUser}}},
        {{"red5Type", "monitorEvent"}, {"monitoringFlag", 1}},
    };
    // Clears the notices of the joins, so that anything found later comes from ann's attempts.
    host.takeTypes();
    bob.takeTypes();
    for (const Object& attempt : attempts)
        ann.send(attempt);
    EXPECT_THAT(host.takeTypes(), IsEmpty());
    EXPECT_THAT(bob.takeTypes(), IsEmpty());
    // That nobody was told does not prove that nothing changed, so a fresh snapshot has to show an
    // empty wall too.
    EXPECT_THAT(seats(join("admin", "202").last("loadRoomDataEvent")["roomVideoList"]), IsEmpty());
}

TEST_F(ServerStage, TheQueueNumbersInTurnAndAFreeFloorGoesToTheFirstInLine) {
    WireClient& host = join("host", "101");
    WireClient& ann = join("ann", "101");
    WireClient& bob = join("bob", "101");
    for (WireClient* each : {&ann, &bob})
        each->send({{"red5Type", "queueMicEvent"}, {"user", userOf(*each)}});
    // The records as the server sent them back, ann's first and then bob's, with the micNO it gave
    // them. They are used in the requests for the floor below.
    const List queued = host.all("queueMicEvent");
    ASSERT_EQ(queued.size(), 2u);
    EXPECT_EQ(queued[0]["user"]["onMic"], 1);
    EXPECT_EQ(queued[1]["user"]["micNO"].toInt(), queued[0]["user"]["micNO"].toInt() + 1);

    // Both ask for the free floor at once; the one who queued later is refused.
    for (WireClient* each : {&bob, &ann})
        each->send({{"red5Type", "onMicUpEvent"}, {"user", queued[each == &ann ? 0 : 1]["user"]}});
    List given = host.all("onMicUpEvent");
    // Bob asked first but is second in the queue, so the single grant must be ann's.
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0]["onMicUser"]["id"], idOf("ann"));
    // His repeat after a snapshot changes nothing.
    ann.send({{"red5Type", "onMicUpEvent"}, {"user", given[0]["onMicUser"]}});
    EXPECT_EQ(host.all("onMicUpEvent").back()["onMicUser"]["id"], idOf("ann"));
    EXPECT_THAT(host.all("onMicDownEvent"), IsEmpty());

    // A manager's grant takes the floor from the speaker first.
    host.takeTypes();
    host.send({{"red5Type", "onMicUpEvent"}, {"user", queued[1]["user"]}});
    EXPECT_EQ(host.last("onMicDownEvent")["userID"], idOf("ann"));
    // The order matters: the old speaker has to be down before the new one is up, or clients would
    // see two at once.
    EXPECT_THAT(host.takeTypes(), ElementsAre("onMicDownEvent", "onMicUpEvent"));
    EXPECT_EQ(join("admin", "101").last("loadRoomDataEvent")["onMicUser"]["id"], idOf("bob"));
}

// Ann, bob and carol take slots 1, 2 and 3. Ann's leaving frees 1, which goes to the host, not to
// a new slot 4. After he goes down too, the layout change closes the gap: bob moves from 2 to 1
// and carol from 3 to 2.
TEST_F(ServerStage, HugTakesTheLowestFreeSlotAndALayoutChangeRenumbers) {
    WireClient& host = join("host", "202");
    std::vector<WireClient*> users;
    for (const char* account : {"ann", "bob", "carol"})
        users.push_back(&join(account, "202"));
    for (WireClient* each : users)
        hug(host, *each);
    host.send({{"red5Type", "hugDownVideoEvent"}, {"userID", idOf("ann")}});
    // Bob is already up in slot 2. Hugging him again must neither move him to the free slot 1 nor
    // list him twice.
    hug(host, *users[1]);
    hug(host, host);
    EXPECT_EQ(host.last("hugUpVideoEvent")["user"]["videoIndex"], 1);
    const auto id = [this](const char* account) { return idOf(account); };
    EXPECT_THAT(seats(join("admin", "202").last("loadRoomDataEvent")["roomVideoList"]),
                ElementsAre(id("host") + ":1:0", id("bob") + ":2:0", id("carol") + ":3:0"));

    host.send({{"red5Type", "hugDownVideoEvent"}, {"userID", idOf("host")}});
    host.send({{"red5Type", "changeLayoutEvent"}, {"layout", "4"}});
    EXPECT_THAT(seats(host.last("changeLayoutEvent")["users"]), ElementsAre(id("bob") + ":1:0", id("carol") + ":2:0"));
}

TEST_F(ServerStage, APollingStepGoesOutAsTheWholeWall) {
    WireClient& host = join("host", "202");
    std::vector<WireClient*> users;
    for (const char* account : {"ann", "bob", "carol"})
        users.push_back(&join(account, "202"));
    host.send({{"red5Type", "changeLayoutEvent"}, {"layout", "1"}});
    host.send({{"red5Type", "changeLayoutEvent"}, {"layout", "4"}});
    hug(host, *users[0]);
    host.send({{"red5Type", "startPollingEvent"}, {"pollingLength", 10}});

    // The step names just the polled users, bob in slot 2 and carol in slot 3. The server adds
    // ann, who was put up by hand, so receivers get three seats and can replace their wall with
    // the list.
    Object bob = userOf(*users[1]);
    bob.set("pollingTime", "1000").set("videoIndex", 2);
    Object carol = userOf(*users[2]);
    carol.set("pollingTime", "1000").set("videoIndex", 3);
    host.send({{"red5Type", "pollingEvent"}, {"users", List{bob, carol}}});

    const QString ann = idOf("ann");
    EXPECT_THAT(seats(users[2]->last("pollingEvent")["users"]),
                ElementsAre(ann + ":1:0", idOf("bob") + ":2:1000", idOf("carol") + ":3:1000"));
    host.send({{"red5Type", "endPollingEvent"}});
    // Ending the polling takes down the users it brought up; ann, whose polling time is 0, keeps
    // her slot.
    EXPECT_THAT(seats(join("admin", "202").last("loadRoomDataEvent")["roomVideoList"]), ElementsAre(ann + ":1:0"));
}

TEST_F(ServerStage, ARemoteSettingReachesItsTargetAlone) {
    WireClient& host = join("host", "202");
    WireClient& ann = join("ann", "202");
    WireClient& bob = join("bob", "202");
    host.send({{"red5Type", "remoteSettingEvent"}, {"userID", idOf("ann")}, {"settingCode", "getSetting"}});
    EXPECT_EQ(ann.all("remoteSettingEvent").size(), 1u);
    // The host did not send this member; the server adds it, so the target knows whom to answer.
    EXPECT_EQ(ann.last("remoteSettingEvent")["settingUserID"], idOf("host"));
    EXPECT_THAT(bob.all("remoteSettingEvent"), IsEmpty());
    // Not even the sender gets a copy.
    EXPECT_THAT(host.all("remoteSettingEvent"), IsEmpty());
}

} // namespace
} // namespace parlobox::devserver
