/*
 * Puts event objects on a participant's bus and checks through his state, his chat rows and the
 * server's journal which handlers ran. onRed5EventListener brings an event in as a message of the
 * server, dispatch as a request of the client itself, and the tests rest on the two taking
 * different ways. classroom.advance then gives delayed work, such as the reconnecting, its time.
 */
#include "client/chat/Chat.h"
#include "client/session/Exit.h"
#include "tests/support/classroom/Classroom.h"

namespace parlobox {
namespace {

using testing::IsEmpty;

class Controller : public ClassroomTest {
protected:
    devserver::Journal& journal = classroom.server.journal();
};

TEST_F(Controller, EveryRowHasItsCommand) {
    // The logic takes every row by itself; the screens add none.
    EXPECT_THAT(classroom.launch().core.bus.unhandledTypes(), IsEmpty());
    EXPECT_THAT(classroom.join("ann", {.withWindow = true}).core.bus.unhandledTypes(), IsEmpty());
}

TEST_F(Controller, TheServerReachesNoOutgoingOrLocalCommand) {
    Participant& ann = classroom.join("ann");
    classroom.advance(3s);
    // Joining made connects of its own; they are dropped so that the check below sees only what
    // the events cause.
    journal.clear();

    // The events carry ann's own id, so a command that answered one would act on her client.
    for (const char* type : {"connectEvent", "connectVideoEvent", "connectPublishVideoEvent", "connectP2PEvent",
                             "streamingEvent", "startCopyStreamEvent", "uploadShareFileEvent", "connectFMSEvent",
                             "connectShareObjectEvent", "connectShareObjectSuccessEvent", "topMessageEvent"})
        ann.core.bus.onRed5EventListener(Object{{"red5Type", type}, {"userID", ann.id()}});
    classroom.advance(30s);

    EXPECT_THAT(journal.connects(), IsEmpty());
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
}

TEST_F(Controller, AMessageReachesItsHandlerWhetherOrNotARoomIsCurrent) {
    Participant& ann = classroom.launch();
    ASSERT_EQ(ann.model().live.currentRoom(), nullptr);
    ann.core.bus.onRed5EventListener(
        Object{{"red5Type", "messageEvent"}, {"message", Object{{"sendUserID", "9"}, {"content", "hello"}}}});
    ASSERT_EQ(ann.chat.rows().size(), 1);
    EXPECT_EQ(ann.chat.rows().front()->content, "hello");
}

TEST_F(Controller, TheOwnDisconnectIsNotTheServers) {
    Participant& ann = classroom.join("ann");
    classroom.advance(3s);
    const QString repeated = ann.text("DisconnectHandlerCommand_AccountRepeatLogin");

    // The own request reads no reason and leaves the reconnecting on.
    ann.core.bus.dispatch(DisconnectEvent::DISCONNECT_EVENT, Object{{"errorClass", "repeatLogin"}});
    EXPECT_EQ(ann.state(), STATE_VIEW_CONNECTERROR);
    EXPECT_FALSE(ann.model().connections.chatConnectOK());
    EXPECT_NE(ann.model().connections.red5ConnectError(), repeated);
    classroom.advance(30s);
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);

    // The recovery above may have left connects in the journal, and the last check could not tell
    // them from a reconnect after the server's message.
    journal.clear();
    ann.core.bus.onRed5EventListener(Object{{"red5Type", "disconnectEvent"}, {"errorClass", "repeatLogin"}});
    EXPECT_EQ(ann.state(), STATE_VIEW_CONNECTERROR);
    EXPECT_EQ(ann.model().connections.red5ConnectError(), repeated);
    classroom.advance(30s);
    EXPECT_THAT(journal.connects(), IsEmpty());
}

} // namespace
} // namespace parlobox
