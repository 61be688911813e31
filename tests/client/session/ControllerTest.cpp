#include "tests/support/classroom/Classroom.h"

namespace parlobox {
namespace {

using Controller = ClassroomTest;

TEST_F(Controller, EveryRowHasItsCommand) {
    Participant& ann = classroom.join("ann", {.withWindow = true});
    EXPECT_EQ(ann.core.bus.unhandledTypes(), QStringList{});
}

} // namespace
} // namespace parlobox
