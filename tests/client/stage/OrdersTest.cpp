/*
 * Checks that orders given by the host or a manager reach the other clients, and that the same
 * calls from someone without the right change nothing: automatic microphone, room-wide bans, the
 * manager right, further cameras and the user picker. Tests that differ only in data take it from
 * tables of member pointers, so one body runs for several flags or walls. An order is usually
 * called on one client and, after a wait, read from the models, system lines or toasts of another.
 */
#include "StageRoom.h"
#include "client/chat/Chat.h"
#include "client/stage/Stage.h"
#include "client/wall/Wall.h"

namespace parlobox {
namespace {

using testing::Contains;
using testing::Not;

/// Orders that a manager gives to the whole room, and how every client follows them.
class Orders : public StageRoom {};

TEST_F(Orders, TheAutomaticMicrophoneGivesTheFreeFloorToTheFirstInTheQueue) {
    join("host", "102");
    Participant& ann = join("ann");
    wait();
    ann.stage.floor.queueMic();
    wait();
    EXPECT_EQ(seating(ann), "helen -") << "The room gives the floor by hand";

    // setAutoMic() takes no argument and flips the present value: this call turns it to 1 and
    // gives Ann, already queued, the floor; the second one below turns it back to 0.
    host().stage.floor.setAutoMic();
    wait();
    EXPECT_EQ(ann.model().room().autoMic(), 1);
    EXPECT_EQ(seating(ann), "helen ann");
    EXPECT_AGREED();

    host().stage.floor.setAutoMic();
    wait();
    EXPECT_EQ(ann.model().room().autoMic(), 0);
    EXPECT_EQ(host().model().room().autoMic(), 0);
}

TEST_F(Orders, AUserCannotSwitchTheAutomaticMicrophone) {
    join("host", "102");
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    wait();

    ann.stage.floor.setAutoMic();
    wait();
    EXPECT_EQ(host().model().room().autoMic(), 0);
    EXPECT_EQ(bob.model().room().autoMic(), 0);
}

// One kind of room-wide ban, described by pointers to members so that RoomBans can call and read
// it without knowing which it is. issuerLine is the text key of the line shown to whoever gives
// the order, roomLine that of the line for the others, which takes the issuer's title.
struct RoomBan {
    const char* name;
    void (UserFlags::*forbid)();
    void (UserFlags::*allow)();
    Observable<double> User::* userFlag;
    Observable<double> Room::* roomFlag;
    const char* issuerLine;
    const char* roomLine;
};

const RoomBan ROOM_BANS[] = {
    {"cameras", &UserFlags::forbidAllVideoHandle, &UserFlags::allowAllVideoHandle, &User::limitVideoFlag,
     &Room::limitAllVideoFlag, "LimitDeviceHandlerCommand_YouBanAllVideo", "LimitDeviceHandlerCommand_BanAllVideo"},
    {"microphones", &UserFlags::forbidAllAudioHandle, &UserFlags::allowAllAudioHandle, &User::limitAudioFlag,
     &Room::limitAllAudioFlag, "LimitDeviceHandlerCommand_YouBanAllAudio", "LimitDeviceHandlerCommand_BanAllAudio"},
    {"chat", &UserFlags::forbidAllMessageHandle, &UserFlags::allowAllMessageHandle, &User::limitMessageFlag,
     &Room::limitAllMessageFlag, "LimitMessageHandlerCommand_YouBanAllMessage",
     "LimitMessageHandlerCommand_BanAllMessage"},
};

/// The flag in the row that a viewer lists for a user.
double rowFlag(Participant& viewer, Participant& user, Observable<double> User::* flag) {
    // A user missing from the list yields NaN, which equals nothing, so a check against 0 fails as
    // surely as one against 1 instead of passing by accident.
    const UserList::Row row = viewer.model().live.userList.find(user.id());
    return row ? ((*row).*flag)() : NaN;
}

class RoomBans : public StageRoom, public testing::WithParamInterface<RoomBan> {};

TEST_P(RoomBans, AManagersBanReachesEveryoneAndHisReleaseEndsIt) {
    const RoomBan& ban = GetParam();
    join("host", "202");
    Participant& manager = join("manager");
    Participant& ann = join("ann");
    wait();

    (manager.stage.userFlags.*ban.forbid)();
    wait();
    EXPECT_THAT(manager.systemLines, Contains(manager.text(ban.issuerLine)));
    EXPECT_THAT(ann.systemLines, Contains(ann.text(ban.roomLine, ann.core.getOperatorTitle("isUser"))));
    // The manager's ban marks the host too, in his own record as well as in the room. Ann's row is
    // read on both clients to show that the user lists follow.
    for (Participant* each : {&host(), &ann}) {
        EXPECT_EQ((each->self().*ban.userFlag)(), 1);
        EXPECT_EQ((each->model().room().*ban.roomFlag)(), 1);
        EXPECT_EQ(rowFlag(*each, ann, ban.userFlag), 1);
    }

    (manager.stage.userFlags.*ban.allow)();
    wait();
    EXPECT_EQ((ann.self().*ban.userFlag)(), 0);
    EXPECT_EQ((ann.model().room().*ban.roomFlag)(), 0);
    EXPECT_EQ(rowFlag(host(), ann, ban.userFlag), 0);
}

TEST_P(RoomBans, AUserWithoutTheRightBansNobody) {
    const RoomBan& ban = GetParam();
    join("host", "202");
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    wait();

    (ann.stage.userFlags.*ban.forbid)();
    wait();
    EXPECT_EQ((bob.self().*ban.userFlag)(), 0);
    EXPECT_EQ((bob.model().room().*ban.roomFlag)(), 0);
    EXPECT_THAT(bob.systemLines, Not(Contains(bob.text(ban.roomLine, bob.core.getOperatorTitle("isUser")))));
}

INSTANTIATE_TEST_SUITE_P(, RoomBans, testing::ValuesIn(ROOM_BANS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Orders, AClosedChatRefusesWhatAUserTypesButNotTheHost) {
    join("host", "202");
    Participant& ann = join("ann");
    wait();
    host().stage.userFlags.forbidAllMessageHandle();
    wait();
    // sendMessage() answers at once on the sender's own client, so no wait is needed before the
    // result is compared.
    EXPECT_EQ(ann.chat.sendMessage("hello"), Chat::SendResult::Banned);
    EXPECT_EQ(host().chat.sendMessage("hello"), Chat::SendResult::Sent);
}

TEST_F(Orders, TheHostGrantsAndWithdrawsTheManagerRight) {
    join("host", "202");
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    wait();
    const QString serverTitle = ann.core.getOperatorTitle("isServer");

    host().stage.userFlags.allowManageHandle(ann.id());
    wait();
    EXPECT_THAT(host().systemLines, Contains(host().text("UIUserListItem_YouAllowManage", "Ann")));
    EXPECT_THAT(ann.systemLines, Contains(ann.text("LimitManageHandlerCommand_YouAllowManage", serverTitle)));
    EXPECT_EQ(ann.self().roomAdmin(), 1);
    // The two flags move against each other: roomAdmin and limitManageFlag are 1 and 0 after the
    // grant, 0 and 1 after the withdrawal.
    EXPECT_EQ(ann.self().limitManageFlag(), 0);
    EXPECT_EQ(bob.model().live.userList.find(ann.id())->roomAdmin(), 1);
    // invite() serves as a probe for the right. The picker is closed again so that finding it shut
    // after the withdrawal proves a refusal.
    ann.stage.invite();
    EXPECT_TRUE(ann.stage.picker.isOpen()) << "A manager may invite";
    ann.stage.picker.close();

    host().stage.userFlags.banManageHandle(ann.id());
    wait();
    EXPECT_THAT(host().systemLines, Contains(host().text("UIUserListItem_YouBanManage", "Ann")));
    EXPECT_THAT(ann.systemLines, Contains(ann.text("LimitManageHandlerCommand_YouBanManage", serverTitle)));
    EXPECT_EQ(ann.self().roomAdmin(), 0);
    EXPECT_EQ(ann.self().limitManageFlag(), 1);
    EXPECT_EQ(bob.model().live.userList.find(ann.id())->limitManageFlag(), 1);
    ann.stage.invite();
    EXPECT_FALSE(ann.stage.picker.isOpen());
    EXPECT_THAT(ann.toasts, Contains(ann.text("Public_NoRightOperate")));
}

TEST_F(Orders, OnlyTheHostChangesTheManagerRightAndOnlyOfSomeoneInTheRoom) {
    join("host", "202");
    Participant& manager = join("manager");
    Participant& ann = join("ann");
    wait();
    // A granted right adds a line on the host's client, so an unchanged count shows that his order
    // for an unknown id went nowhere.
    const auto linesBefore = host().systemLines.size();

    host().stage.userFlags.allowManageHandle("no such user");
    manager.stage.userFlags.allowManageHandle(ann.id());
    wait();
    EXPECT_EQ(host().systemLines.size(), linesBefore) << "Nothing is sent for a stranger";
    EXPECT_EQ(ann.self().roomAdmin(), 0);
    EXPECT_EQ(host().model().live.userList.find(ann.id())->roomAdmin(), 0);
}

// One wall to test with: the room that opens on it, the Seating member that fills it, and what
// seating() must show after the first cell. With five or eight dashes there, the walls have six
// and nine cells.
struct FurtherCamera {
    const char* name;
    const char* roomID;
    Seating Stage::* seating;
    const char* emptyCells;
};

class FurtherCameras : public StageRoom, public testing::WithParamInterface<FurtherCamera> {};

TEST_P(FurtherCameras, AManagerPutsAUsersSecondCameraOnTheWall) {
    const FurtherCamera& wall = GetParam();
    join("host", wall.roomID);
    Participant& ann = classroom.join(
        "ann", {.media = MediaOptions{.cameras = {"pattern:front", "pattern:side"}, .useSystemDevices = false}});
    Participant& bob = join("bob");
    wait();
    // The second camera stands on the wall under an id of its own, made of Ann's id, the suffix
    // and a number, and is looked up by that id on the clients and among the streams.
    const QString clone = ann.id() + SUFFIX_CLONE + "1";

    EXPECT_TRUE((host().stage.*wall.seating).hugUpCloneVideoHandle(clone));
    wait();
    for (Participant* each : {&host(), &ann, &bob}) {
        const UserPtr shown = each->wall.shownUser(clone);
        // ASSERT ends the test here, since the next checks would dereference a null user.
        ASSERT_TRUE(shown) << each->id().toStdString();
        EXPECT_EQ(shown->pollingTime(), "0");
        EXPECT_EQ(shown->name(), "Ann");
    }
    EXPECT_EQ(seating(bob), clone + wall.emptyCells);
    EXPECT_THAT(host().systemLines, Not(Contains(host().text("UIUserListItem_YouHoldOnDiscuss", "Ann"))));
    EXPECT_TRUE(waitUntil([&] { return liveStreams().filter(clone).size() == 1; }, 15s)) << "Ann sends that camera";
    EXPECT_FALSE(ann.wall.shownUser(ann.id())) << "Her own cell is another matter";
}

INSTANTIATE_TEST_SUITE_P(, FurtherCameras,
                         testing::Values(FurtherCamera{"discuss", "202", &Stage::discuss, " - - - - -"},
                                         FurtherCamera{"venue", "302", &Stage::venue, " - - - - - - - -"}),
                         [](const auto& info) { return std::string(info.param.name); });

class VenuePicker : public StageRoom {
protected:
    UserPicker& picker() { return host().stage.picker; }

    // Marks a user in the open picker; a second call for the same user takes the mark off again.
    // pick() wants an index, hence the search by id. If the row is missing, ASSERT leaves only
    // this helper and the test goes on.
    void mark(Participant& who) {
        const auto row = std::ranges::find_if(picker().items(),
                                              [&](const PollingItem& item) { return item.user->id() == who.id(); });
        ASSERT_NE(row, picker().items().end());
        picker().pick(int(row - picker().items().begin()));
        wait();
    }
};

TEST_F(VenuePicker, ConfirmSendsTheMarkedUsersInTheirCellsAndCloses) {
    join("host", "302");
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    Participant& carol = join("carol");
    wait();
    picker().show(ROOM_MODE_2);
    for (Participant* each : {&ann, &bob, &carol})
        mark(*each);
    // The three marks filled cells 1 to 3; unmarking Ann empties cell 1 without moving the others.
    // Bob sees this before ok() is called, so marks take effect at once.
    mark(ann);
    EXPECT_EQ(seating(bob), "- bob carol - - - - - -");

    picker().ok();
    wait();
    EXPECT_FALSE(picker().isOpen());
    EXPECT_EQ(seating(ann), "- bob carol - - - - - -") << "Each keeps his cell";
    EXPECT_AGREED();
}

TEST_F(VenuePicker, ConfirmRefusesNobodyAndMoreThanTheLayoutHolds) {
    join("host", "302");
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    wait();
    picker().show(ROOM_MODE_2);

    picker().ok();
    EXPECT_THAT(host().toasts, Contains(host().text("UIUsersListWin_SelectOneUser")));
    EXPECT_TRUE(picker().isOpen());

    mark(ann);
    mark(bob);
    // As if the layout had shrunk while the picker stayed open.
    host().model().room().videosLayout = "1";
    picker().ok();
    EXPECT_THAT(host().toasts, Contains(host().text("UIUsersListWin_OverMaxVideos", "1")));
    EXPECT_TRUE(picker().isOpen());
}

TEST_F(VenuePicker, TheDiscussPickerHasNoConfirm) {
    join("host", "202");
    Participant& ann = join("ann");
    wait();
    picker().show(ROOM_MODE_1);
    mark(ann);

    // ok() has no visible effect in this mode: the window stays open although a user is marked.
    picker().ok();
    EXPECT_TRUE(picker().isOpen());
    EXPECT_THAT(host().toasts, Not(Contains(host().text("UIUsersListWin_SelectOneUser"))));
}

} // namespace
} // namespace parlobox
