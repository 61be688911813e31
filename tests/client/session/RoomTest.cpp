/*
 * Injects server messages into a classroom with a host and an attendee and checks what each client
 * makes of them: its room, its user list, the users it holds as current, its connections and its
 * file lists. classroom.inject plays the server's part for everyone in the room, so one message
 * can be followed in several clients at once. A loadRoomDataEvent often comes first, because a
 * snapshot replaces the user list and gives the test known rows to start from. Those rows need no
 * participant behind them; user() makes them up, while record() takes the server's own record of a
 * real one.
 */
#include "client/core/StringUtil.h"
#include "client/library/Library.h"
#include "client/session/Session.h"
#include "client/stage/Stage.h"
#include "client/vote/Voting.h"
#include "tests/support/classroom/Classroom.h"

namespace parlobox {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

// Gives the rows as id/clientID in their listed order, so that one comparison covers the sorting
// and also which of a user's connections is listed.
QStringList keysOf(const UserList& list) {
    QStringList keys;
    for (const UserList::Row& row : list.rows())
        keys.push_back(row->id().str() + '/' + row->clientID().str());
    return keys;
}

// Describes an ordinary member who is not on the microphone. The given fields are set last and so
// replace the defaults of the same name.
Object user(const QString& id, const QString& clientID, const Object& fields = {}) {
    Object record{{"id", id},     {"name", "User " + id}, {"userType", "isUser"},
                  {"onMic", 0},   {"micNO", MAX_INT},     {"roomAdmin", 0},
                  {"visitor", 0}, {"clientID", clientID}, {"netType", "Line1-old"}};
    for (const auto& [name, value] : fields)
        record.set(name, value);
    return record;
}

class RoomState : public ClassroomTest {
protected:
    // Members are initialised in the order they are declared, so the host is in the room before
    // ann joins, and both are there when a test begins.
    Participant& host = classroom.join("host");
    Participant& ann = classroom.join("ann");

    Object record(Participant& participant) {
        // The server's record carries the real clientID, which a made-up row would not match.
        return classroom.server.room(classroom.roomID).member(participant.id())->user;
    }
    Object room() { return classroom.server.room(classroom.roomID).record; }
    LiveRoom& live(Participant& participant) { return participant.model().live; }
    int sentBy(Participant& participant, const QString& type) {
        int count = 0;
        for (const Value& message : classroom.server.journal().messages(type))
            count += message["user"]["id"] == participant.id() || message["userID"] == participant.id();
        return count;
    }
};

TEST_F(RoomState, ASnapshotClearsWhatItLeavesOutAndKeepsTheRoomWhenItHasNone) {
    // Set on the client only, so a snapshot that took over the server's record of ann would put it
    // back.
    ann.self().roomAdmin = 1;
    // Fills each of the current users, so that the next snapshot has something to clear.
    classroom.inject("loadRoomDataEvent", {{"room", room().set("roomName", "Renamed")},
                                           {"shareScreenUser", record(host)},
                                           {"serverHandwrite", record(host)},
                                           {"micHandwrite", record(host)},
                                           {"serverUser", record(host)},
                                           {"roomUserList", List{record(host), record(ann)}}});
    // A room without the own user's record: his rights stay, the rest applies.
    EXPECT_EQ(ann.model().room().roomName(), "Renamed");
    EXPECT_EQ(ann.self().roomAdmin(), 1);
    EXPECT_EQ(live(ann).currentShareScreenUser()->id(), host.id());
    EXPECT_EQ(live(ann).currentMicHandwrite()->id(), host.id());

    const RoomPtr before = live(ann).currentRoom();
    // An empty id means that the snapshot has no room. The client then keeps the very same Room
    // object, but the users and files that are left out are cleared and the list shrinks to the
    // one row sent.
    classroom.inject("loadRoomDataEvent", {{"room", Object{{"id", ""}}}, {"roomUserList", List{record(ann)}}});
    EXPECT_EQ(live(ann).currentRoom(), before);
    EXPECT_EQ(live(ann).currentShareScreenUser(), nullptr);
    EXPECT_FALSE(live(ann).shareScreenFlag());
    EXPECT_EQ(live(ann).currentServerHandwrite(), nullptr);
    EXPECT_EQ(live(ann).currentMicHandwrite(), nullptr);
    EXPECT_EQ(live(ann).currentServerUser(), nullptr);
    EXPECT_EQ(live(ann).currentShareFile(), nullptr);
    EXPECT_EQ(ann.voting.currentVote(), nullptr);
    EXPECT_THAT(keysOf(live(ann).userList), ElementsAre(ann.id() + '/' + ann.self().clientID().str()));
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
}

TEST_F(RoomState, TheOwnClientAnnouncesTheFloorThatASnapshotGivesIt) {
    for (const double mode : {ROOM_MODE_0, ROOM_MODE_1}) {
        SCOPED_TRACE(mode);
        // Each mode starts with an empty journal, so the counts below are those of this turn.
        classroom.server.journal().clear();
        // All clients hear the same snapshot, but only the one that is given the floor reports it.
        // A host who answered too would double the message.
        classroom.inject("loadRoomDataEvent", {{"room", room().set("roomMode", mode)},
                                               {"onMicUser", record(ann)},
                                               {"roomUserList", List{record(host), record(ann)}}});
        EXPECT_EQ(sentBy(ann, "onMicUpEvent"), 1);
        EXPECT_EQ(sentBy(host, "onMicUpEvent"), 0);

        // Puts ann on the floor by hand. The snapshot that follows names nobody there, and both
        // the current speaker and her own onMic must be reset.
        live(ann).currentMicUser = User::parseObject(record(ann));
        ann.self().onMic = 2;
        classroom.inject("loadRoomDataEvent",
                         {{"room", room().set("roomMode", mode)}, {"roomUserList", List{record(host), record(ann)}}});
        EXPECT_EQ(live(ann).currentMicUser(), nullptr);
        EXPECT_EQ(ann.self().onMic(), 0);
    }
}

TEST_F(RoomState, UsersAreListedBySevenKeys) {
    classroom.inject(
        "loadRoomDataEvent",
        {{"room", room()},
         {"roomUserList",
          List{user("71", "1", {{"onMic", 1}, {"micNO", 3}}), user("72", "1", {{"userType", "isServer"}}),
               user("73", "1", {{"onMic", 1}, {"micNO", 1}}), user("74", "1", {{"onMic", 2}}), user("75", "9"),
               user("76", "12"), user("77", "5", {{"visitor", 1}}), user("78", "5", {{"roomAdmin", 1}})}}});
    // The host comes first, then 74 with onMic 2, then those with onMic 1 by micNO, 73 with 1
    // before 71 with 3. The manager 78 follows, then the plain members, 76 with client 12 before
    // 75 with client 9, and the visitor is last.
    EXPECT_THAT(keysOf(live(ann).userList),
                ElementsAre("72/1", "74/1", "73/1", "71/1", "78/5", "76/12", "75/9", "77/5"));
}

TEST_F(RoomState, AJoinListsTheNewestConnectionAndOnlyStaffBringRoomValues) {
    // User 71 starts with two connections, a and b, and his join as c must replace both.
    classroom.inject("loadRoomDataEvent",
                     {{"room", room()}, {"roomUserList", List{record(ann), user("71", "a"), user("71", "b")}}});
    const QString note = ann.model().room().note().str();

    classroom.inject("onlineNotifyEvent", {{"user", user("71", "c")}, {"note", "From a user"}, {"roomMaxUsers", 2}});
    // The join of an ordinary user is listed, but the note it brings is ignored.
    EXPECT_EQ(ann.model().room().note(), note);
    EXPECT_THAT(keysOf(live(ann).userList), Contains("71/c"));
    EXPECT_THAT(keysOf(live(ann).userList), Not(Contains("71/a")));
    EXPECT_THAT(keysOf(live(ann).userList), Not(Contains("71/b")));

    // From an administrator the note is taken over, while he himself is not listed.
    classroom.inject("onlineNotifyEvent", {{"user", user("3", "d", {{"userType", "isAdmin"}})}, {"note", "Staff"}});
    EXPECT_EQ(ann.model().room().note(), "Staff");
    EXPECT_THAT(keysOf(live(ann).userList), Not(Contains("3/d")));

    // A host who brings a new end time starts the countdown from the minutes that he brings.
    const QString end = classroom.clock.now().addSecs(180).toString("yyyy-MM-dd HH:mm:ss");
    classroom.inject(
        "onlineNotifyEvent",
        {{"user", user(host.id(), "e", {{"userType", "isServer"}})}, {"endRoomTime", end}, {"endRoomTiming", 3}});
    EXPECT_EQ(live(ann).currentServerUser()->clientID(), "e");
    // The end is three minutes away: after the first a warning appears, after the second ann is
    // still in the room, and after the third she is out with the end of the meeting as the reason.
    classroom.advance(60s);
    EXPECT_EQ(ann.systemLines.back(), ann.text("UIRoom_MeetingWillEnd", 1));
    classroom.advance(60s);
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
    classroom.advance(60s);
    EXPECT_EQ(ann.state(), STATE_VIEW_CONNECTERROR);
    EXPECT_EQ(ann.model().connections.red5ConnectError(), ann.text("UIRoom_MeetingEnd"));
}

TEST_F(RoomState, ALeaveRemovesItsConnectionWhateverItsOtherKeysSay) {
    const QString hostClient = host.self().clientID().str();
    classroom.inject("loadRoomDataEvent",
                     {{"room", room()},
                      {"serverUser", record(host)},
                      {"roomUserList", List{record(ann), record(host), user("71", "a", {{"onMic", 1}, {"micNO", 1}}),
                                            user("72", "a"), user("72", "b")}}});
    // Mirroring is switched on so that its end can be seen when a connection of the host leaves.
    ann.model().room().synch = 1;

    // The server's record has moved on since the row was listed.
    classroom.inject("leaveNotifyEvent", {{"user", user("71", "a")}});
    // User 72 has two connections, and only the one named may go.
    classroom.inject("leaveNotifyEvent", {{"user", user("72", "a")}});
    // A leave that names the own connection does not take the own row away.
    classroom.inject("leaveNotifyEvent", {{"user", user(ann.id(), ann.self().clientID().str())}});
    EXPECT_THAT(keysOf(live(ann).userList),
                ElementsAre(host.id() + '/' + hostClient, ann.id() + '/' + ann.self().clientID().str(), "72/b"));

    // Another connection of the host leaves: mirroring ends, but he is still the host.
    classroom.inject("leaveNotifyEvent", {{"user", user(host.id(), "other", {{"userType", "isServer"}})}});
    // This client id is on no row, yet the leave of a host ends the mirroring. The host himself is
    // given up only when the connection held as current leaves.
    EXPECT_EQ(ann.model().room().synch(), 0);
    ASSERT_NE(live(ann).currentServerUser(), nullptr);
    // Now it is the listed connection of the host, and the current host is cleared.
    classroom.inject("leaveNotifyEvent", {{"user", user(host.id(), hostClient, {{"userType", "isServer"}})}});
    EXPECT_EQ(live(ann).currentServerUser(), nullptr);
}

TEST_F(RoomState, EditsChangeOneSettingAndTheChatRulesExcludeEachOther) {
    struct Case {
        const char* editType;
        const char* editData;
        double onlyToAdmin, approval;
    };
    Room& held = ann.model().room();
    const Case cases[] = {{"approvalChatFlag", "1", 0, 1},    {"onlyToAdminChatFlag", "0", 0, 1},
                          {"onlyToAdminChatFlag", "1", 1, 0}, {"approvalChatFlag", "0", 1, 0},
                          {"roomMaxUsers", "1", 1, 0},        {"approvalChatFlag", "1", 0, 1}};
    // The edits build on each other, so their order matters. Switching one rule on switches the
    // other off: approval is 1 after the first edit and 0 after onlyToAdminChatFlag is set.
    // Switching a rule off leaves the other as it was, as the second and fourth edits show.
    for (const Case& edit : cases) {
        classroom.inject("editRoomEvent", {{"editType", edit.editType}, {"editData", edit.editData}});
        EXPECT_EQ(held.onlyToAdminChatFlag(), edit.onlyToAdmin) << edit.editType << edit.editData;
        EXPECT_EQ(held.approvalChatFlag(), edit.approval) << edit.editType << edit.editData;
    }
    // roomMaxUsers is not among the settings that an edit changes here, so its value stays.
    EXPECT_NE(held.roomMaxUsers(), 1);

    classroom.inject("editRoomEvent", {{"editType", "roomName"}, {"editData", "<b>Hall</b>"}});
    classroom.inject("editRoomEvent", {{"editType", "allowFreeMicFlag"}, {"editData", "1"}});
    classroom.inject("editRoomEvent", {{"editType", "roomPassword"}, {"editData", "new"}});
    // The name is held as it was sent, markup included.
    EXPECT_EQ(held.roomName(), "<b>Hall</b>");
    EXPECT_EQ(held.allowFreeMicFlag(), 1);
    // The password goes to the launch values, not to the room.
    EXPECT_EQ(ann.model().launch.roomPassword, "new");
}

TEST_F(RoomState, AProxyUpdateMovesOnlyWhatItChanges) {
    Room& held = ann.model().room();
    // Two forms of each address are needed: the room's own text, and the address that the client
    // has made of it.
    const QString video = held.rtmptVideo().str();
    const QString chat = held.rtmptChat().str();
    const QString videoInUse = ann.session.addresses.getRtmptVideo();
    const QString chatInUse = ann.session.addresses.getRtmptChat();
    const QString switched = ann.text("Public_SwitchLineInfo", "").trimmed();
    const QString chatSwitched = ann.text("Public_SwitchChatLineInfo", "").trimmed();
    ann.systemLines.clear();

    // Absent fields are unchanged.
    classroom.inject("updateRoomProxyEvent", {{"room", Object{{"id", room()["id"]}, {"note", "Moved soon"}}}});
    // The same text sent again is no change, so no system line appears and the connections stay
    // up.
    classroom.inject("updateRoomProxyEvent",
                     {{"room", Object{{"id", room()["id"]}, {"rtmptVideo", video}, {"rtmptChat", chat}}}});
    EXPECT_EQ(held.note(), "Moved soon");
    EXPECT_EQ(held.rtmptVideo(), video);
    EXPECT_EQ(held.rtmptChat(), chat);
    EXPECT_THAT(ann.systemLines, IsEmpty());
    EXPECT_TRUE(ann.model().connections.videoConnectOK());

    // These addresses differ from the room's text, so they count as a move even though the client
    // had already resolved them from it.
    classroom.inject("updateRoomProxyEvent",
                     {{"room", Object{{"id", room()["id"]}, {"rtmptVideo", videoInUse}, {"rtmptChat", chatInUse}}}});
    EXPECT_EQ(held.rtmptVideo(), videoInUse);
    ASSERT_EQ(ann.systemLines.size(), 2);
    // Compares from the second word on, as section with index 1 drops what stands before the first
    // blank. The video line is reported before the chat line.
    EXPECT_TRUE(ann.systemLines[0].endsWith(switched.section(' ', 1)));
    EXPECT_TRUE(ann.systemLines[1].endsWith(chatSwitched.section(' ', 1)));
    EXPECT_FALSE(ann.model().connections.videoConnectOK());
    EXPECT_FALSE(ann.model().connections.publishVideoConnectOK());
    EXPECT_FALSE(ann.model().connections.chatConnectOK());

    // The timers of the connections bring the client back, to the new addresses.
    classroom.advance(13s);
    EXPECT_TRUE(ann.model().connections.videoConnectOK());
    EXPECT_TRUE(ann.model().connections.chatConnectOK());
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
}

TEST_F(RoomState, ALineSwitchMovesItsUserOrTheWholeRoom) {
    Connections& connections = ann.model().connections;
    const QString rtmp = "rtmp://192.168.100.200:1935/video";
    ann.systemLines.clear();
    classroom.inject("switchLineEvent", {{"rtmp", rtmp}, {"userID", host.id()}});
    EXPECT_THAT(ann.systemLines, IsEmpty());
    EXPECT_TRUE(connections.videoConnectOK());
    EXPECT_TRUE(live(ann).userList.find(host.id())->netType().str().endsWith("192.*00.200"));

    // His own line: only the play connection moves, unless the room names its lines so.
    const QString own = connections.rtmptVideo;
    classroom.inject("switchLineEvent", {{"rtmp", own}, {"userID", ann.id()}});
    EXPECT_EQ(ann.systemLines.size(), 1);
    EXPECT_FALSE(connections.videoConnectOK());
    // Publishing goes on undisturbed while the play connection is replaced.
    EXPECT_TRUE(connections.publishVideoConnectOK());
    EXPECT_TRUE(ann.self().netType().str().endsWith(getCutRtmpIP(own)));
    // Time for the dropped play connection to be opened again.
    classroom.advance(7s);
    EXPECT_TRUE(connections.videoConnectOK());

    // A room whose lines have names moves as one, whoever is named.
    const QString lines = "One|" + own + "@Two|" + own;
    // Both names lead to the address already in use, so what follows comes from the form of the
    // text and not from a new server.
    ann.model().room().rtmptVideo = lines;
    // The flag is a text, not a number. With it set, the client also writes the two addresses into
    // the system lines.
    ann.model().config.debugFlag = "true";
    ann.systemLines.clear();
    classroom.inject("switchLineEvent", {{"rtmp", own}, {"userID", host.id()}});
    // The chosen address replaces the whole list of named lines, and both connections drop
    // although the message named the host.
    EXPECT_EQ(ann.model().room().rtmptVideo(), own);
    EXPECT_FALSE(connections.videoConnectOK());
    EXPECT_FALSE(connections.publishVideoConnectOK());
    // The two debug lines come first; the third may be of any content.
    EXPECT_THAT(ann.systemLines, ElementsAre("rtmptVideo:" + connections.rtmptVideo,
                                             "rtmptPublishVideo:" + connections.rtmptPublishVideo, testing::_));
}

TEST_F(RoomState, LockDissolveAndKickAsEveryClientHearsThem) {
    Participant& admin = classroom.join("admin");
    Participant& bob = classroom.join("bob");
    // Gives bob two rows, a and b, in place of his real one, so the kick has a choice to make.
    classroom.inject("loadRoomDataEvent",
                     {{"room", room()},
                      {"roomUserList", List{record(ann), user(bob.id(), "a"), user(bob.id(), "b"), record(host)}}});
    classroom.inject("lockEvent", {{"operatorType", "isUser"}, {"lock", 1}});
    EXPECT_EQ(ann.model().room().lock(), 1);
    EXPECT_EQ(ann.systemLines.back(), ann.text("Public_ManagerTitle") + ann.text("LockHandlerCommand_Lock"));

    // Of two rows of a kicked user the first goes; the leave that follows is of neither.
    classroom.inject("kickEvent", {{"operatorType", "isServer"}, {"userID", bob.id()}});
    EXPECT_THAT(keysOf(live(ann).userList), Contains(bob.id() + "/b"));
    EXPECT_THAT(keysOf(live(ann).userList), Not(Contains(bob.id() + "/a")));
    // The kicked client hears the same message and ends with a reason that names the kind of
    // operator, here the host.
    EXPECT_EQ(bob.model().connections.red5ConnectError(),
              bob.text("KickHandlerCommand_KickOut", bob.text("Public_ServerTitle")));

    // With lock 0 the message only opens the room and puts nobody out.
    classroom.inject("dissolveEvent", {{"lock", 0}, {"msg", "Open again"}});
    EXPECT_EQ(ann.model().room().lock(), 0);
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
    classroom.inject("dissolveEvent", {{"lock", 1}, {"msg", "<i>Closed</i> for today"}});
    // Bob is left out because the kick has already removed him. The host is put out like an
    // attendee.
    for (Participant* put : {&host, &ann}) {
        EXPECT_EQ(put->state(), STATE_VIEW_CONNECTERROR);
        EXPECT_EQ(put->model().connections.red5ConnectError(), "<i>Closed</i> for today");
    }
    // An administrator stays, but his room is locked like everyone's.
    EXPECT_EQ(admin.state(), STATE_VIEW_ROOM);
    EXPECT_EQ(admin.model().room().lock(), 1);
}

TEST_F(RoomState, AMessageAboutAUserWithTwoRowsChangesTheFirstRowAlone) {
    Participant& bob = classroom.join("bob");
    struct Case {
        const char* what;
        QString type;
        Object fields;
        // Asked of each row after the message, to find the one that it changed.
        std::function<bool(const User&)> isChanged;
        /// Of both rows.
        Object rowFields;
    };
    const Case cases[] = {
        // The room's automatic microphone gives him the free floor at once.
        {"queued", "queueMicEvent", {{"user", record(bob)}}, [](const User& row) { return row.onMic() != 0; }},
        {"banned from chat",
         "limitMessageEvent",
         {{"operatorType", "isServer"}, {"userID", bob.id()}, {"limit", 1}},
         [](const User& row) { return row.limitMessageFlag() == 1; }},
        // Managers are listed first, so the changed row moves behind the other.
        {"no longer a manager",
         "limitManageEvent",
         {{"operatorType", "isServer"}, {"userID", bob.id()}, {"limit", 1}},
         [](const User& row) { return row.roomAdmin() == 0; },
         {{"roomAdmin", 1}}},
    };
    for (const Case& entry : cases) {
        // A fresh snapshot for each case, so the changes of the last one do not count here.
        classroom.inject("loadRoomDataEvent",
                         {{"room", room()},
                          {"roomUserList", List{record(host), record(ann), user(bob.id(), "a", entry.rowFields),
                                                user(bob.id(), "b", entry.rowFields)}}});
        classroom.inject(entry.type, entry.fields);

        int changed = 0;
        for (const UserList::Row& row : live(ann).userList.findAll(bob.id()))
            changed += entry.isChanged(*row);
        // Exactly one of the two rows may change: none would mean that the message was lost, two
        // that it went to every connection.
        EXPECT_EQ(changed, 1) << entry.what;
        // The changed row may have been sorted behind the other by now, and a lookup by id must
        // still find it. core.getUser has to agree, or two parts of the client would work with
        // different rows.
        EXPECT_TRUE(entry.isChanged(*live(ann).userList.find(bob.id()))) << entry.what;
        EXPECT_TRUE(entry.isChanged(*ann.core.getUser(bob.id()))) << entry.what;

        // A change of every row, such as a ban of all, leaves the first row first.
        classroom.inject("limitAllVideoEvent", {{"operatorType", "isServer"}, {"limit", 1}});
        EXPECT_TRUE(entry.isChanged(*live(ann).userList.find(bob.id()))) << entry.what;
        EXPECT_EQ(live(ann).userList.find(bob.id())->limitVideoFlag(), 1) << entry.what;
    }
}

TEST_F(RoomState, AMessageWithoutARoomIsDropped) {
    ann.session.exit.leaveRoom();
    classroom.settle();
    ASSERT_EQ(live(ann).currentRoom(), nullptr);
    // Bob shows that the messages did go out: he gets the lock while ann, who has left, keeps no
    // room and an empty list.
    Participant& bob = classroom.join("bob");
    classroom.inject("lockEvent", {{"operatorType", "isServer"}, {"lock", 1}});
    classroom.inject("onlineNotifyEvent", {{"user", user("71", "a")}});
    EXPECT_EQ(live(ann).currentRoom(), nullptr);
    EXPECT_THAT(live(ann).userList.rows(), IsEmpty());
    EXPECT_EQ(bob.model().room().lock(), 1);
}

TEST_F(RoomState, TheFileListsStayUntilTheNextLoad) {
    // Put in by hand, so an entry that is still there was kept and not loaded again.
    ann.library.myShareFileList.add(ShareFile::parseObject(Value(Object{{"id", "5"}, {"userID", ann.id()}})));
    const auto answer = [this](const QString& body) {
        classroom.server.service().http.setFilter([body](const devserver::Request& request, const auto& respond) {
            if (request.form.value("action") != "listUploadFile")
                return false;
            respond(devserver::Response::text(body));
            return true;
        });
    };
    // Neither a refusal nor a reply that is not XML may empty the list; only a load that succeeds
    // replaces it.
    for (const char* body : {"<?xml version=\"1.0\"?><root><result>Failed</result></root>", "no xml at all"}) {
        answer(body);
        ann.library.listUploadFile();
        classroom.settle();
        EXPECT_EQ(ann.library.myShareFileList.rows().size(), 1) << body;
    }

    ann.session.exit.leaveRoom();
    classroom.settle();
    EXPECT_EQ(ann.library.myShareFileList.rows().size(), 1);

    // A room that keeps its files from this user shows none of the last room's.
    classroom.server.service().http.setFilter({});
    // Set before bob joins, because his client reads the configuration when it starts.
    classroom.server.settings().config.set("limitShareFile", "1");
    Participant& bob = classroom.join("bob");
    // Planted like ann's file above. Room 102 is not going to send a list in its place, so
    // entering has to clear this one.
    bob.library.publicShareFileList.add(ShareFile::parseObject(Value(Object{{"id", "6"}, {"publicFile", 1}})));
    bob.session.exit.leaveRoom();
    classroom.roomID = "102";
    classroom.login(bob, "bob");
    ASSERT_EQ(bob.state(), STATE_VIEW_ROOM);
    EXPECT_THAT(bob.library.publicShareFileList.rows(), IsEmpty());
}

TEST_F(RoomState, TheSpeakingButtonsTestTheQueueLimitEachInItsOwnWay) {
    struct Case {
        double roomMode;
        bool isHost;
        double limitQueueMicFlag, autoMic, pollingFlag;
        bool micActs, venueActs;
    };
    // NaN stands for a limit without a usable value. It equals nothing, so it passes a test for
    // "not 1" and fails a test for "is 0", which tells the two buttons apart.
    const double nan = std::nan("");
    // For an attendee in mode 0 the microphone button acts unless the limit is 1, so 0, 2 and NaN
    // pass. In mode 1 it needs a limit of exactly 0 and autoMic as well, so 2 and NaN fail. The
    // venue button needs autoMic and a limit other than 1 in both modes. The host's venue button
    // acts whatever the limit, and his microphone button acts in mode 1 until pollingFlag is set.
    const Case cases[] = {
        {ROOM_MODE_0, false, 0, 0, 0, true, false},  {ROOM_MODE_0, false, 2, 1, 0, true, true},
        {ROOM_MODE_0, false, nan, 1, 0, true, true}, {ROOM_MODE_0, false, 1, 1, 0, false, false},
        {ROOM_MODE_0, true, 0, 1, 0, false, true},   {ROOM_MODE_1, false, 0, 1, 0, true, true},
        {ROOM_MODE_1, false, 2, 1, 0, false, true},  {ROOM_MODE_1, false, nan, 1, 0, false, true},
        {ROOM_MODE_1, false, 0, 0, 0, false, false}, {ROOM_MODE_1, true, 1, 0, 0, true, true},
        {ROOM_MODE_1, true, 0, 1, 1, false, true},   {ROOM_MODE_2, false, 1, 1, 0, false, false},
    };
    for (const Case& test : cases) {
        // The role is chosen by taking another participant; the other inputs are written again for
        // every row, so no row depends on the one before.
        Participant& user = test.isHost ? host : ann;
        user.model().roomInfo.limitQueueMicFlag = test.limitQueueMicFlag;
        Room& room = user.model().room();
        room.roomMode = test.roomMode;
        room.autoMic = test.autoMic;
        room.pollingFlag = test.pollingFlag;
        SCOPED_TRACE(testing::Message() << "mode " << test.roomMode << (test.isHost ? " host" : " attendee")
                                        << " limit " << test.limitQueueMicFlag << " autoMic " << test.autoMic);
        EXPECT_EQ(user.stage.micButtonActs(), test.micActs);
        EXPECT_EQ(user.stage.venueButtonActs(), test.venueActs);
    }
}

} // namespace
} // namespace parlobox
