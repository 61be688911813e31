/*
 * Fills rooms of three modes with whole clients and takes a picture of the host's window once the
 * video has arrived. Each test calls fill() to join the host and attendees, puts people up or
 * gives one the floor, then waits for frames before the screenshot. The number put up has to match
 * the number of cells, because allPlaying() rejects a wall with a free cell.
 */
#include "client/stage/Stage.h"
#include "client/wall/Wall.h"
#include "tests/support/classroom/Classroom.h"

namespace parlobox {
namespace {

// Holds 44 accounts, which with the host make the 45 of the largest wall. fill() takes the first
// ones, so no test may ask for more than are listed.
const QStringList ACCOUNTS{"ann",   "bob",   "carol", "dave",  "erin",  "frank", "grace", "hugo",  "iris",
                           "jack",  "kate",  "leo",   "mia",   "noah",  "olive", "paul",  "quinn", "rosa",
                           "sam",   "tina",  "umar",  "vera",  "will",  "xena",  "yusuf", "zoe",   "aiko",
                           "bruno", "chloe", "diego", "elena", "farid", "greta", "henry", "ines",  "jonas",
                           "kira",  "lucas", "maya",  "nils",  "wei",   "fang",  "jing",  "yang"};

/// Full rooms, every cell playing, as a teacher would project them.
class WallScreens : public ClassroomTest {
protected:
    Participant& fill(const QString& roomID, int attendees) {
        classroom.roomID = roomID;
        Participant& host = classroom.join("host", {.withWindow = true});
        for (const QString& account : ACCOUNTS.first(attendees))
            classroom.join(account);
        classroom.advance(3s);
        return host;
    }

    void putUp(Participant& host, int count) {
        Stage& stage = host.stage;
        // Room mode 2 is seated through the venue, any other mode through the discussion wall, so
        // Train rooms must not come here.
        Seating& seating = host.model().room().roomMode() == ROOM_MODE_2 ? stage.venue : stage.discuss;
        seating.hugUpVideoHandle(host.id(), "");
        // The host is already up and counts as one. With a count of 6 the others see 6, 5, 4, 3
        // and 2, so five more follow; the host's own turn in the loop uses up nothing.
        for (Participant& each : classroom.participants())
            if (&each != &host && count-- > 1)
                seating.hugUpVideoHandle(each.id(), "");
        classroom.advance(5s);
    }

    /// Whether every cell of the wall shows a user whose picture has arrived.
    static bool allPlaying(Participant& viewer) {
        return std::ranges::all_of(viewer.wall.currentArea()->cells(), [](const auto& cell) {
            return cell->user() && cell->minVideo.picture().hasFrame();
        });
    }
};

TEST_F(WallScreens, Train) {
    Participant& host = fill("102", 3);
    host.stage.floor.onMicHandle(classroom.participants().back().id());
    classroom.advance(5s);
    ASSERT_TRUE(waitUntil([&] {
        return host.wall.serverVideoView.minVideo.picture().hasFrame() &&
               host.wall.micVideoView.minVideo.picture().hasFrame();
    }));
    host.screenshot("train");
}

TEST_F(WallScreens, Discuss6) {
    Participant& host = fill("202", 5);
    putUp(host, 6);
    ASSERT_TRUE(waitUntil([&] { return allPlaying(host); }, 20s));
    host.screenshot("discuss-6");
}

TEST_F(WallScreens, Venue45) {
    // Forty-five whole clients take a minute and gigabytes: they run only to take the picture.
    if (qEnvironmentVariable("PARLOBOX_SCREENSHOTS").isEmpty())
        GTEST_SKIP() << "PARLOBOX_SCREENSHOTS is not set";
    Participant& host = fill("301", 44);
    putUp(host, 45);
    ASSERT_TRUE(waitUntil([&] { return allPlaying(host); }, 60s));
    host.screenshot("venue-45");
}

} // namespace
} // namespace parlobox
