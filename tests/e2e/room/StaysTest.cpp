/*
 * Checks what ends when someone's stay in a room ends, by a kick or by leaving, and that nothing
 * of it reaches the next stay. Each test acts through one client, lets the room settle or moves
 * the test clock, and then compares that client's model with the other clients' user lists, the
 * server's live streams and its journal of requests. Time passes by moving the clock, so locks,
 * reports and the end of a room fall due in a known order.
 */
#include "client/chat/Chat.h"
#include "client/library/Library.h"
#include "client/session/Session.h"
#include "client/streams/Streams.h"
#include "client/wall/Wall.h"
#include "platform/rtmp/LiveStreams.h"
#include "tests/support/classroom/Classroom.h"

namespace parlobox {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Reduces the rows to plain ids, in the list's order, so that a failed match prints ids.
QStringList idsOf(const UserList& list) {
    QStringList ids;
    for (const UserList::Row& row : list.rows())
        ids.push_back(row->id().str());
    return ids;
}

class Stays : public ClassroomTest {
protected:
    rtmp::LiveStreams& streams() { return *classroom.server.service().video.streams(); }
    // Built anew on each call from the user's present id and video id, so after another login it
    // names the stream of the new stay. With web name "w", id "7" and video id "3" it gives
    // "w7_3".
    static QString streamOf(Participant& user) {
        return user.model().config.webName + user.id() + '_' + user.self().videoID().str();
    }
    // Counts over the whole journal, which the tests here do not clear. An unchanged number
    // therefore means that no further report was sent.
    int reportsOf(Participant& user) {
        int count = 0;
        for (const Form& form : classroom.server.journal().actions("onlineTime"))
            count += form.value("userID") == user.id();
        return count;
    }
};

TEST_F(Stays, AKickPutsTheAttendeeOutAndKeepsHimOut) {
    Participant& host = classroom.join("host");
    Participant& ann = classroom.join("ann");
    Participant& bob = classroom.join("bob");

    // Only a manager's kick is carried out.
    bob.session.administration.kickHandle(ann.id());
    // Bob is asked to confirm as well and says yes, so this checks that a confirmed kick has no
    // effect, not that the question is missing.
    bob.alerts.back().yesResult();
    classroom.settle();
    ASSERT_EQ(ann.state(), STATE_VIEW_ROOM);

    host.session.administration.kickHandle(ann.id());
    // Makes sure that the latest alert is the kick's question before it is answered.
    ASSERT_EQ(host.alerts.back().msg, host.text("UIUserListItem_SureKickOut"));
    host.alerts.back().yesResult();
    classroom.settle();

    EXPECT_EQ(ann.state(), STATE_VIEW_CONNECTERROR);
    EXPECT_EQ(ann.model().connections.red5ConnectError(),
              ann.text("KickHandlerCommand_KickOut", ann.text("Public_ServerTitle")));
    EXPECT_EQ(ann.model().live.currentRoom(), nullptr);
    for (Participant* other : {&host, &bob})
        EXPECT_THAT(idsOf(other->model().live.userList), Not(Contains(ann.id())));
    // An emptied list would also lack Ann; finding Bob in it shows that only she was removed.
    EXPECT_THAT(idsOf(bob.model().live.userList), Contains(bob.id()));

    // No reconnect brings him back, and he cannot log in again for a while.
    const auto chatConnects = classroom.server.journal().connects("chat").size();
    classroom.advance(60s);
    EXPECT_EQ(classroom.server.journal().connects("chat").size(), chatConnects);
    classroom.login(ann, "ann");
    EXPECT_NE(ann.state(), STATE_VIEW_ROOM);
    // One of the lock's minutes has passed, and the message names the four that remain.
    EXPECT_THAT(ann.toasts, ElementsAre(ann.text("UIInitialize_KickedOut", ann.text("UIInitialize_Minute", 4))));
    EXPECT_THAT(idsOf(host.model().live.userList), Not(Contains(ann.id())));

    // The lock is the device's, not the account's: another attendee on it is kept out too.
    classroom.login(ann, "carol");
    EXPECT_NE(ann.state(), STATE_VIEW_ROOM);

    // The server keeps his account out as long, whatever the device; the others at the same address may come in.
    const QString annID = classroom.server.account("ann").id();
    Participant& elsewhere = classroom.join("ann");
    EXPECT_EQ(elsewhere.state(), STATE_VIEW_CONNECTERROR);
    EXPECT_EQ(elsewhere.model().connections.red5ConnectError(), elsewhere.text("ConnectCommand_ErrorConnectingReject"));
    EXPECT_THAT(idsOf(host.model().live.userList), Not(Contains(annID)));
    // The same account that was refused on Ann's device gets in from another one.
    EXPECT_EQ(classroom.join("carol").state(), STATE_VIEW_ROOM);
    // Together with the 60 seconds above, five minutes have passed since the kick, and the account
    // is admitted again.
    classroom.advance(4min);
    EXPECT_EQ(classroom.join("ann").state(), STATE_VIEW_ROOM);
    EXPECT_THAT(idsOf(host.model().live.userList), Contains(annID));
}

TEST_F(Stays, TheSecondRoomHoldsNothingOfTheFirst) {
    // Ann is the instructor of this room, which reports attendance every minute and ends in ten.
    classroom.roomID = "404";
    // The end is reckoned from the test clock and set before anyone joins.
    classroom.server.room("404").record.set("endRoomTime",
                                            classroom.clock.now().addSecs(10 * 60).toString("yyyy-MM-dd HH:mm:ss"));
    Participant& ann = classroom.join("ann");
    Participant& host = classroom.join("host");
    Participant& bob = classroom.join("bob");
    classroom.advance(3s);
    // Mirroring, the chat, the poll and her published stream are all running before she leaves, so
    // that the checks afterwards have something to find ended.
    ASSERT_TRUE(ann.core.mirroring.cbSynchOperate());
    ann.chat.show();
    ann.wall.polling.show();
    ASSERT_TRUE(ann.chat.isOpen());
    ASSERT_TRUE(ann.wall.polling.isOpen());
    classroom.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return streams().names().contains(streamOf(ann)); }));
    classroom.advance(61s);
    // The advances add up to 3 + 5 + 61 = 69 seconds: the first minute's report is in and the
    // second is not yet due.
    ASSERT_EQ(reportsOf(ann), 1);

    ann.session.exit.leaveRoom();
    classroom.settle();
    EXPECT_FALSE(ann.chat.isOpen());
    EXPECT_FALSE(ann.wall.polling.isOpen());
    EXPECT_FALSE(ann.core.mirroring.cbSynchOperate());
    // Polled, because the server learns of the end of a stream over the connection and not within
    // the call.
    EXPECT_TRUE(waitUntil([&] { return !streams().names().contains(streamOf(ann)); }));
    for (Participant* other : {&host, &bob})
        EXPECT_THAT(idsOf(other->model().live.userList), Not(Contains(ann.id())));

    // Past the first room's report and end times, nothing of it reaches her where she waits.
    const ViewState waiting = ann.state();
    ann.systemLines.clear();
    // Brings the advances to 11 minutes and 9 seconds, past the room's end and some ten further
    // report times.
    classroom.advance(10min);
    EXPECT_EQ(ann.state(), waiting);
    EXPECT_EQ(reportsOf(ann), 1);
    EXPECT_THAT(ann.systemLines, IsEmpty());

    classroom.roomID = "101";
    // The same client enters the second room, so anything it failed to reset would show up here.
    classroom.login(ann, "ann");
    ASSERT_EQ(ann.state(), STATE_VIEW_ROOM);
    Participant& carol = classroom.join("carol");
    classroom.advance(3s);

    const QmliveModelLocator& model = ann.model();
    EXPECT_EQ(model.room().id(), "101");
    EXPECT_FALSE(ann.self().isServer());
    EXPECT_FALSE(ann.core.mirroring.cbSynchOperate());
    // The match is exact: a row left over from the first room, such as Bob's, would fail it.
    EXPECT_THAT(idsOf(model.live.userList), testing::UnorderedElementsAre(ann.id(), carol.id()));
    EXPECT_EQ(model.live.currentServerUser(), nullptr);
    EXPECT_FALSE(ann.chat.isOpen());
    EXPECT_FALSE(ann.wall.polling.isOpen());
    EXPECT_FALSE(ann.streams.localVideo.isPublishing());
    EXPECT_FALSE(streams().names().contains(streamOf(ann)));

    // Nor in the second room, which asks for no report.
    classroom.advance(2min);
    // Two minutes at the first room's pace would have added two reports.
    EXPECT_EQ(reportsOf(ann), 1);
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
}

} // namespace
} // namespace parlobox
