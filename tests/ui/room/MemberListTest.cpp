/*
 * Opens the room as ann and checks her member list from outside: whether a swipe on its header
 * puts it away, and what is drawn for a user whose picture does not load. The tests get the list
 * from membersOf(), which joins and lets the room appear first, and find null there if it never
 * did. The runtime version given at the join is what tells a phone from a desktop here.
 */
#include "tests/support/classroom/Classroom.h"
#include "ui/room/UIUserList.h"
#include "ui/toolkit/Indicators.h"

#include <QListView>
#include <QPainter>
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

    // Sends a press and a release with no move between them, so the direction comes from the two
    // heights alone: from 60 to 0 is upward. The header is found as the parent of the member
    // count.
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
    // A second upward swipe must leave the list hidden, so the swipe is no toggle.
    swipe(*members, 60, 0);
    EXPECT_FALSE(members->userListFlag());
}

TEST_F(MemberList, OnTheDesktopASwipeDoesNothing) {
    UIUserList* members = membersOf("LNX");
    ASSERT_NE(members, nullptr);
    swipe(*members, 60, 0);
    EXPECT_TRUE(members->userListFlag());
}

TEST_F(MemberList, AMemberWithoutAPictureThatLoadsShowsTheDefaultHeadPicture) {
    UIUserList* members = membersOf("LNX");
    ASSERT_NE(members, nullptr);
    Participant& ann = classroom.participants().back();
    UserList& users = ann.model().live.userList;
    users.update(ann.id(), [](User& user) { user.headImg = "ftp://nowhere/ann.png"; });
    const auto at = std::ranges::find_if(users.rows(), [&](const UserList::Row& row) { return row->id() == ann.id(); });
    ASSERT_NE(at, users.rows().end());
    auto* list = members->findChild<QListView*>("userList");
    const QRect row = list->visualRect(list->model()->index(int(at - users.rows().begin()), 0));
    const int side = 30;
    const QRect head(row.left() + 4, row.top() + (row.height() - side) / 2, side, side);

    // Compared in the screen's own pixels, whatever its scale.
    const QImage grabbed = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal scale = grabbed.devicePixelRatio();
    const int pixels = qRound(side * scale);
    const QImage shown = grabbed.copy(QRect((QPointF(head.topLeft()) * scale).toPoint(), QSize(pixels, pixels)));
    QPixmap drawn(pixels, pixels);
    drawn.setDevicePixelRatio(scale);
    // The shown corner lies outside the circle, so it gives the background that soft edges blend
    // with.
    drawn.fill(shown.pixelColor(0, 0));
    QPainter painter(&drawn);
    Avatar::paint(painter, QRect(0, 0, side, side), {});
    painter.end();
    const QImage expected = drawn.toImage().convertToFormat(QImage::Format_RGB32);
    // Only inside the circle: around it lies the row's own background.
    int differing = 0;
    // The radius stops 2 units short of the rim: 13 at scale 1, 26 at scale 2.
    const int inner = qRound((side / 2.0 - 2) * scale);
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x) {
            const QPoint fromCentre(x - pixels / 2, y - pixels / 2);
            if (QPoint::dotProduct(fromCentre, fromCentre) > inner * inner)
                continue;
            const QColor a = shown.pixelColor(x, y);
            const QColor b = expected.pixelColor(x, y);
            // A pixel counts once if its worst channel is off by more than 12: differences of 3,
            // 12 and 5 pass, 3, 13 and 5 do not.
            differing += std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()),
                                   std::abs(a.blue() - b.blue())}) > 12;
        }
    EXPECT_EQ(differing, 0);
}

} // namespace
