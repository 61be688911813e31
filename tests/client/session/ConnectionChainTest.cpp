/*
 * Follows a participant's way into a room, from the web requests through the video connections and
 * the queue check to the chat, and what happens when a step fails or a connection is lost later.
 * The server's journal gives the order and the arguments of each step, and the participant's model
 * tells which connections stand. Lost connections return after fixed delays, 6 s for video and 12
 * s for chat, so tests stop one second short of a delay and then pass it. Refusals and odd
 * addresses are set on the server before the participant joins.
 */
#include "client/session/Session.h"
#include "platform/net/NetConnection.h"
#include "tests/support/FaultProxy.h"
#include "tests/support/ScriptedWebServer.h"
#include "tests/support/classroom/Classroom.h"
#include "ui/toolkit/UITips.h"

using namespace parlobox;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class Connecting : public ClassroomTest {
protected:
    devserver::Journal& journal = classroom.server.journal();

    // Holds for the ordinary mode, in which playing and publishing video use separate connections
    // beside the chat.
    static bool isFullyConnected(Participant& participant) {
        const Connections& connections = participant.model().connections;
        return connections.chatConnectOK() && connections.videoConnectOK() && connections.publishVideoConnectOK();
    }
};

TEST_F(Connecting, OpensTheConnectionsInOrderWithTheirArguments) {
    auto& ann = classroom.join("ann");

    QStringList steps = journal.names();
    // Room messages and "version" may come in between, so they are taken out and only the steps of
    // connecting remain.
    steps.removeIf([](const QString& step) { return step.endsWith("Event") || step == "version"; });
    // "video" appears twice, once for each of the two video connections, and the chat comes last,
    // after the queue check.
    EXPECT_THAT(steps.first(7), ElementsAre("appData", "login", "roomInfo", "video", "video", "queueCnt", "chat"));
    for (const auto& video : journal.connects("video")) {
        ASSERT_EQ(video.args.size(), 2);
        EXPECT_EQ(video.args[0]["id"], Value(ann.id()));
        EXPECT_EQ(video.args[1], Value(Object{{"streamPrefix", "qmedu"}}));
    }
    const auto chat = journal.connects("chat").at(0);
    EXPECT_EQ(chat.instance, "room_101");
    ASSERT_EQ(chat.args.size(), 3);
    // There is no peer-to-peer connection in this mode, so the chat announces no peer.
    EXPECT_EQ(chat.args[0]["peerID"], Value(nullptr));
    EXPECT_EQ(chat.args[0]["password"], Value(ann.self().password()));
    EXPECT_EQ(chat.args[1]["id"], "101");
    EXPECT_EQ(chat.args[2], Value(Object{{"domain", "127.0.0.1"}, {"proxyUrl", classroom.server.httpUrl("/proxy")}}));
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
    EXPECT_EQ(ann.model().settings.videoModeHeigth(), 240);
}

TEST_F(Connecting, PeerToPeerTakesThePlaceOfBothVideoConnectionsAndTheQueue) {
    // Both the setting and the address must be in place before ann joins.
    classroom.server.settings().config.set("rtmptVideoType", "0");
    classroom.deployment.rtmfpVideo = classroom.server.rtmfpUrl();
    auto& ann = classroom.join("ann");
    ASSERT_EQ(ann.state(), STATE_VIEW_ROOM);
    const NetConnection* peerToPeer = ann.model().connections.videoNetConnection;
    ASSERT_NE(peerToPeer, nullptr);
    EXPECT_EQ(peerToPeer->uri(), classroom.server.rtmfpUrl() + ann.model().webConfig.text("developID"));

    QStringList steps = journal.names();
    steps.removeIf([](const QString& step) { return step.endsWith("Event") || step == "version"; });
    EXPECT_THAT(steps.first(4), ElementsAre("appData", "login", "roomInfo", "chat"));
    EXPECT_THAT(steps, testing::Not(testing::Contains("queueCnt")));
    const Value peerID = journal.connects("chat").at(0).args[0]["peerID"];
    // The chat passes on the ID of the peer-to-peer connection, so that connection has to stand
    // before the chat is opened.
    EXPECT_EQ(peerID, Value(peerToPeer->nearID()));
    EXPECT_FALSE(peerToPeer->nearID().isEmpty());

    ann.session.connections.videoDisconnect();
    EXPECT_FALSE(ann.model().connections.videoConnectOK());
    classroom.advance(6s);
    // The clock only starts the attempt; the answer comes over a real connection and has to be
    // waited for.
    ASSERT_TRUE(waitUntil([&] { return ann.model().connections.videoConnectOK(); }));
    // Video came back by itself: the chat was not opened a second time, and no ordinary video
    // connection took its place.
    EXPECT_EQ(journal.connects("chat").size(), 1);
    EXPECT_THAT(journal.connects("video"), IsEmpty());
}

TEST(QueueCheck, PassesOnlyBelowBothLimits) {
    // The limits are 8 and 800, and reaching either one fails: "7|799" passes, "8|0" and "0|800"
    // do not. Blanks around the numbers are ignored, and a reply that is not a pair lets the user
    // in.
    const std::pair<const char*, bool> cases[] = {{"7|799", true},   {"8|0", false}, {"0|800", false},
                                                  {" 3|12\n", true}, {"5", true},    {"busy", true}};
    for (const auto& [reply, passes] : cases)
        EXPECT_EQ(QueueCheck::passes(reply), passes) << reply;
}

TEST_F(Connecting, AFullQueueIsAskedAgainAfterThirtySeconds) {
    classroom.server.settings().queueReply = "8|0";
    auto& ann = classroom.join("ann", {.withWindow = true});
    // Changed after the first check has failed, so the second one, 30 s later, passes.
    classroom.server.settings().queueReply = "0|0";
    ann.screenshot("queue-full");
    ASSERT_NE(ann.find<UITips>(), nullptr);
    EXPECT_EQ(ann.find<UITips>()->tipsSubject(), ann.text("Public_ConnectingInteractiveServer"));

    classroom.advance(29s);
    EXPECT_THAT(journal.connects("chat"), IsEmpty());
    classroom.advance(1s);
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
}

TEST_F(Connecting, AFailedQueueCheckIsRepeatedOnceInEachEntry) {
    // Leads to a path that does not answer the queue check, so each attempt fails.
    classroom.server.room("101").settings.set("httpServlet", classroom.server.httpUrl("/nothing"));
    auto& ann = classroom.launch();
    QStringList hints;
    QObject::connect(&ann.core.notices, &Notices::tipsMessage, [&](auto&, const QString& hint) { hints.append(hint); });

    for (int entry = 0; entry < 2; ++entry) {
        classroom.login(ann, "ann");
        // No hint right after the login; it appears within the 3 s in which the check is repeated.
        // The second entry goes the same way, from 1 to 2, so the allowance for repeating starts
        // afresh.
        EXPECT_EQ(hints.size(), entry);
        classroom.advance(3s);
        EXPECT_EQ(hints.size(), entry + 1);
        ann.session.exit.leaveRoom();
    }
    EXPECT_EQ(hints.value(0), ann.text("Public_CheckChatPort"));
}

TEST_F(Connecting, EachLostConnectionComesBackAtItsOwnPace) {
    auto& ann = classroom.join("ann");

    classroom.server.dropVideo(ann.id());
    // Still down at 5 s and back at 6 s, with the chat untouched.
    classroom.advance(5s);
    EXPECT_FALSE(ann.model().connections.videoConnectOK());
    classroom.advance(1s);
    EXPECT_TRUE(isFullyConnected(ann));
    EXPECT_EQ(journal.connects("chat").size(), 1);

    classroom.server.dropChat(ann.id());
    // The chat takes longer: still down at 11 s, back at 12 s.
    classroom.advance(11s);
    EXPECT_FALSE(ann.model().connections.chatConnectOK());
    classroom.advance(1s);
    EXPECT_TRUE(isFullyConnected(ann));
    // Two connections from joining and two after the video loss; the return of the chat added
    // none.
    EXPECT_EQ(journal.connects("video").size(), 4);
}

TEST_F(Connecting, ClosingAnAttemptUnderWayDoesNotEndTheRetries) {
    auto& ann = classroom.join("ann");
    ann.session.connections.videoDisconnect();
    // Moves the clock directly, so that the second disconnect meets the attempt that has just
    // begun.
    classroom.clock.advance(6s);

    ann.session.connections.videoDisconnect();
    classroom.advance(6s);

    EXPECT_TRUE(isFullyConnected(ann));
}

TEST_F(Connecting, ARejectionEndsTheEntryWithItsReason) {
    const std::pair<const char*, const char*> cases[] = {{"error_room_maxUsers", "ConnectCommand_ErrorRoomMaxUsers"},
                                                         {"error_room_locked", "ConnectCommand_ErrorRoomLocked"},
                                                         {"other", "ConnectCommand_ErrorConnectingReject"}};
    // "other" stands for an unknown reason, which gets the general text.
    for (const auto& [reason, key] : cases) {
        classroom.server.settings().chatRefusal = reason;
        auto& ann = classroom.join("ann");
        // Cleared after the refusal, so anything the next 30 s add would be a retry.
        journal.clear();
        classroom.advance(30s);

        EXPECT_EQ(ann.state(), STATE_VIEW_CONNECTERROR);
        EXPECT_EQ(ann.model().connections.red5ConnectError(), ann.text(key));
        EXPECT_EQ(ann.model().live.currentUser(), nullptr);
        EXPECT_THAT(journal.names(), IsEmpty());
    }
}

TEST_F(Connecting, ANoticeWithoutAKnownReasonIsFollowedByAReconnect) {
    auto& ann = classroom.join("ann");

    // The event carries no reason, so the error view is only a stop on the way back into the room.
    ann.core.bus.onRed5EventListener(Object{{"red5Type", "disconnectEvent"}});
    EXPECT_EQ(ann.state(), STATE_VIEW_CONNECTERROR);
    classroom.advance(30s);

    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
    EXPECT_TRUE(isFullyConnected(ann));
    EXPECT_EQ(journal.connects("chat").size(), 2);
}

TEST_F(Connecting, AChatTunnelThatRefusesEveryRequestIsTriedAgainUntilItServes) {
    ScriptedWebServer refusing([](const QString&) { return ScriptedWebServer::reply(403, "Forbidden"); });
    FaultProxy tunnel;
    // The client knows only the tunnel's port. Exchanging the target behind it later changes the
    // server without changing the room's address.
    tunnel.setTarget(refusing.port());
    classroom.server.room("101").record.set("rtmptChat", QString("rtmpt://127.0.0.1:%1/chat").arg(tunnel.port()));
    auto& ann = classroom.join("ann");
    classroom.advance(30s);
    EXPECT_NE(ann.state(), STATE_VIEW_ROOM);
    EXPECT_FALSE(ann.model().connections.chatConnectOK());
    // At least two requests to open show that the refusal was followed by another try.
    EXPECT_GE(refusing.requestedPaths().count("/open/1"), 2);

    tunnel.setTarget(classroom.server.service().http.port());
    classroom.advance(30s);

    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
    EXPECT_TRUE(isFullyConnected(ann));
}

TEST_F(Connecting, TimersOfTheLastStayDoNotBypassTheRoomPassword) {
    auto& ann = classroom.join("ann");
    // Both losses start retry timers, which are still pending when ann leaves.
    classroom.server.dropChat(ann.id());
    classroom.server.dropVideo(ann.id());
    classroom.settle();
    ann.session.exit.leaveRoom();
    // Cleared here, so the check at the end sees only connections made after leaving.
    journal.clear();

    classroom.roomID = "401";
    classroom.login(ann, "ann");
    // Far beyond the 6 s and 12 s of the old timers.
    classroom.advance(60s);

    EXPECT_EQ(ann.state(), STATE_VIEW_ROOMPASSWORD);
    EXPECT_THAT(journal.connects(), IsEmpty());
}

TEST_F(Connecting, EachConnectionSpeaksOnlyTheSchemesOfItsKind) {
    // The rendezvous service would accept any connect, and the room would then seem to be entered.
    classroom.server.room("101").record.set("rtmptChat", classroom.server.rtmfpUrl());
    auto& ann = classroom.join("ann");
    // One second more than the chat's retry delay, so a second attempt is covered as well.
    classroom.advance(13s);

    EXPECT_NE(ann.state(), STATE_VIEW_ROOM);
    EXPECT_FALSE(ann.model().connections.chatConnectOK());
    EXPECT_TRUE(ann.model().connections.videoConnectOK());
}

TEST_F(Connecting, RoomMessagesNeverCarryThePassword) {
    auto& ann = classroom.join("ann");
    // With an empty password the check for "" below would pass without proving anything.
    ASSERT_FALSE(ann.self().password().isEmpty());

    ann.core.bus.dispatch({"pollingEvent"}, Object{{"users", List{toValue(ann.self())}}});
    ann.core.bus.dispatch({"topMessageEvent"});
    classroom.settle();

    const Value user = journal.messages("pollingEvent").at(0)["users"].items().at(0);
    EXPECT_EQ(user["account"], "ann");
    // Only the password is blanked; the account beside it arrives unchanged.
    EXPECT_EQ(user["password"], "");
    EXPECT_THAT(journal.messages("topMessageEvent"), IsEmpty());
}

} // namespace
