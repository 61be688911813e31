/*
 * Joins two participants to one classroom and checks that the host's picture reaches his own wall
 * and the other's, and disappears when he is removed.
 */
#include "client/wall/Wall.h"
#include "tests/support/classroom/Classroom.h"

namespace parlobox {
namespace {

class TrainRoom : public ClassroomTest {};

TEST_F(TrainRoom, HostIsSeenByHimselfAndByOthersUntilHeGoes) {
    Participant& ann = classroom.join("ann");
    Participant& host = classroom.join("host");
    classroom.advance(10s);

    for (Participant* viewer : {&host, &ann}) {
        TrainTile& tile = viewer->wall.serverVideoView;
        EXPECT_TRUE(tile.shows(host.id()));
        EXPECT_TRUE(waitUntil([&] { return tile.minVideo.picture().hasFrame(); }));
    }

    classroom.remove(host);

    EXPECT_TRUE(waitUntil([&] { return !ann.wall.serverVideoView.user(); }));
    // The last frame must go with the user, or a still picture would remain.
    EXPECT_FALSE(ann.wall.serverVideoView.minVideo.picture().hasFrame());
}

} // namespace
} // namespace parlobox
