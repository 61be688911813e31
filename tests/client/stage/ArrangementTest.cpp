/*
 * Drives simulated clients through changes of room mode, wall layout and rotation, then compares
 * the wall that a chosen client shows with an expected string. In these strings the cells stand in
 * order, separated by spaces, with "-" for an empty one; the host appears as helen. Orders need
 * time to travel between clients, so a direct call is followed by wait() or an advance of the
 * clock before the seating is read.
 */
#include "StageRoom.h"
#include "client/stage/Stage.h"
#include "client/streams/Streams.h"
#include "client/wall/Wall.h"

namespace parlobox {
namespace {

class Arranging : public StageRoom {
protected:
    // Pads the expected wall to count cells: cells(6, "helen ann") gives "helen ann - - - -". A
    // "-" inside first keeps its place, so gaps can be written too. There must be no more entries
    // in first than count, as they index straight into the list.
    static QString cells(int count, const QString& first = {}) {
        QStringList all(count, "-");
        // Without SkipEmptyParts an empty first would split into one empty entry and wipe the dash
        // of the first cell.
        const QStringList taken = first.split(' ', Qt::SkipEmptyParts);
        for (int slot = 0; slot < taken.size(); ++slot)
            all[slot] = taken[slot];
        return all.join(' ');
    }
};

TEST_F(Arranging, EachModeChangeKeepsWhoIsShownAndRenumbersThem) {
    join("host", "101");
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    wait();
    ann.stage.pressMicButton();
    wait();
    EXPECT_EQ(seating(bob), "helen ann");

    changeMode(ROOM_MODE_1, "6");
    EXPECT_EQ(seating(bob), cells(6, "helen ann"));
    EXPECT_EQ(ann.self().onMic(), 2);
    EXPECT_AGREED();

    putOnWall(bob);
    changeMode(ROOM_MODE_2, "45");
    EXPECT_EQ(seating(ann), cells(45, "helen ann bob"));
    EXPECT_AGREED();

    // Onto a smaller grid: the first ones stay.
    changeMode(ROOM_MODE_1, "1");
    EXPECT_EQ(seating(ann), "helen");
    EXPECT_FALSE(ann.streams.localVideo.isPublishing());
    // Losing the cell costs Ann the floor as well: onMic falls from 2 to 0.
    EXPECT_EQ(ann.self().onMic(), 0);
    EXPECT_AGREED();

    changeMode(ROOM_MODE_0);
    // Ann lost the floor on the one-cell grid, and returning to this mode does not restore it.
    EXPECT_EQ(seating(bob), "helen -");
    EXPECT_EQ(bob.model().live.userList.find(ann.id())->onMic(), 0);
    EXPECT_AGREED();
}

TEST_F(Arranging, ALayoutChangeRenumbersTheWallIntoTheNewGrid) {
    join("host", "302");
    std::vector<Participant*> users;
    for (const char* account : {"ann", "bob", "carol", "dave", "erin"})
        users.push_back(&join(account));
    wait();
    for (Participant* each : users)
        putOnWall(*each);
    takeOffWall(*users[1]);
    // Taking Bob out of cell 2 leaves a gap; the others move up only with the next layout.
    EXPECT_EQ(seating(host()), cells(9, "ann - carol dave erin"));

    host().wall.uiVideosLayoutArea.setLayout("4");
    wait();
    EXPECT_EQ(seating(*users[0]), "ann carol dave erin");
    EXPECT_AGREED();

    // Too small for those who are on the wall: refused on the manager's own client.
    host().wall.uiVideosLayoutArea.setLayout("2");
    wait();
    EXPECT_EQ(seating(*users[0]), "ann carol dave erin");
    EXPECT_THAT(host().toasts, testing::Contains(host().text(host().wall.uiVideosLayoutArea.kind.tooSmallKey)));

    host().wall.uiVideosLayoutArea.setLayout("16");
    wait();
    EXPECT_EQ(seating(*users[2]), cells(16, "ann carol dave erin"));
    EXPECT_AGREED();
}

TEST_F(Arranging, TheRotationGoesRoundTheFreeCellsAndLeavesHeldUsersAlone) {
    Participant& host = join("host", "202");
    std::vector<Participant*> users;
    for (const char* account : {"ann", "bob", "carol", "dave", "erin", "frank", "grace", "hugo"})
        users.push_back(&join(account));
    wait();
    host.wall.uiVideoLayoutArea.setLayout("4");
    wait();
    putOnWall(*users[0]);

    Polling& polling = host.wall.polling;
    polling.show();
    // The host and Ann stay out of the rotation, which leaves seven users for the three cells
    // beside hers.
    for (int index = 0; index < std::ssize(polling.pollingList()); ++index)
        if (polling.pollingList()[index].user->id() != host.id() &&
            polling.pollingList()[index].user->id() != users[0]->id())
            polling.selectMe(index);
    polling.setPollingLength(10);
    polling.startPolling();

    // Seven users in three cells need at least three turns; six are run. An empty cell would add
    // "-" to the set and fail the final comparison, as would the host.
    std::set<QString> seen;
    for (int step = 0; step < 6; ++step) {
        classroom.advance(10s);
        SCOPED_TRACE(step);
        const QString shown = seating(*users[1]);
        EXPECT_TRUE(shown.startsWith("ann ")) << shown.toStdString();
        EXPECT_EQ(shownIDs(host).size(), 4);
        for (const QString& name : shown.split(' '))
            seen.insert(name);
        EXPECT_AGREED();
    }
    EXPECT_EQ(seen, (std::set<QString>{"ann", "bob", "carol", "dave", "erin", "frank", "grace", "hugo"}));

    // A leaver leaves the rotation too, with the window closed.
    polling.close();
    leave(*users[7]);
    EXPECT_FALSE(
        std::ranges::any_of(polling.tmpPollingList(), [](const UserPtr& user) { return user->name() == "Hugo"; }));

    polling.endPolling();
    wait();
    EXPECT_EQ(seating(*users[1]), "ann - - -");
    EXPECT_AGREED();
}

} // namespace
} // namespace parlobox
