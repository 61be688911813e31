#include "tests/support/classroom/Classroom.h"
#include "ui/room/UIUserList.h"

#include <QTest>

using namespace parlobox;

namespace {

class MemberList : public ClassroomTest {
protected:
    UIUserList* membersOf(const QString& runtime) {
        auto& ann = classroom.join("ann", {.device = {.runtimeVersion = runtime}, .withWindow = true});
        classroom.advance(3s);
        return ann.find<UIUserList>();
    }

    static void swipe(UIUserList& members, int from, int to) {
        QWidget* header = members.findChild<QWidget*>("memberCount")->parentWidget();
        QTest::mousePress(header, Qt::LeftButton, {}, {20, from});
        QTest::mouseRelease(header, Qt::LeftButton, {}, {20, to});
    }
};

TEST_F(MemberList, OnAPhoneOnlyAnUpwardSwipePutsItAway) {
    UIUserList* members = membersOf("AND 1");
    ASSERT_NE(members, nullptr);
    ASSERT_TRUE(members->userListFlag());

    swipe(*members, 0, 60);
    EXPECT_TRUE(members->userListFlag());
    swipe(*members, 60, 0);
    EXPECT_FALSE(members->userListFlag());
    swipe(*members, 60, 0);
    EXPECT_FALSE(members->userListFlag());
}

TEST_F(MemberList, OnTheDesktopASwipeDoesNothing) {
    UIUserList* members = membersOf("LNX");
    ASSERT_NE(members, nullptr);
    swipe(*members, 60, 0);
    EXPECT_TRUE(members->userListFlag());
}

} // namespace
