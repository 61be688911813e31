#include "client/sharing/Sharing.h"
#include "tests/support/classroom/Classroom.h"
#include "tests/support/media/FrameNumber.h"
#include "ui/session/UIMain.h"
#include "ui/sharing/SharedSurface.h"
#include "ui/sharing/UISSScaleMenu.h"

namespace parlobox {
namespace {

/// A Train room in which the host shares his screen and writes on a board, with the speaker writing on another.
class SharingScreens : public ClassroomTest, public testing::WithParamInterface<const char*> {
protected:
    SharingScreens() {
        classroom.roomID = "102";
        classroom.server.room("102").record.set("ssVideoFlag", 0).set("hwVideoFlag", 0);
    }

    Value recordOf(Participant& participant) { return classroom.server.room("102").userRecord(participant.id()); }
    void announce(const char* type, const char* flag, Participant& sharer, int open) {
        classroom.inject(type, {{"user", recordOf(sharer)}, {flag, open}});
    }

    /// Whether the painted surface shows the generated picture, and the picture moves on.
    static bool showsMovingPattern(QWidget* surface) {
        std::optional<int> first;
        return surface && waitUntil([&] {
                   const std::optional<int> number = readFrameNumber(surface->grab().toImage());
                   first = first ? first : number;
                   return number && framesBetween(*first, *number) >= 3;
               });
    }

    QString language() const { return GetParam(); }
};

TEST_P(SharingScreens, ShowTheSharedScreenAndBothBoardsInTheRoom) {
    Participant& host = classroom.join("host");
    Participant& bob = classroom.join("bob");
    Participant& ann = classroom.join("ann", {.launch = "lang=" + language(), .withWindow = true});
    classroom.inject("onMicUpEvent", {{"user", recordOf(bob)}});
    classroom.advance(10s);
    // A host who mirrors may show a tab before anything is shared in it.
    ann.model().view.panel = Panel::ShareScreen;
    ann.screenshot("share-screen-empty-" + language());
    ann.model().view.panel = Panel::Handwrite;
    ann.screenshot("handwrite-empty-" + language());

    announce("screenCapEvent", "openScreenCap", host, 1);
    classroom.advance(5s);

    ASSERT_TRUE(showsMovingPattern(ann.find<SharedSurface>("shareScreenUI")));
    ann.click("sBox");
    auto* menu = ann.find<UISSScaleMenu>();
    ASSERT_NE(menu, nullptr);
    // It hangs from the box, over the box's bottom line, as wide as the box.
    auto* sBox = ann.find<QWidget>("sBox");
    const QRect box(sBox->mapTo(&ann.window(), QPoint()), sBox->size());
    EXPECT_EQ(menu->geometry().topLeft(), QPoint(box.x(), box.y() + box.height() - 1));
    EXPECT_EQ(menu->width(), box.width());
    ann.screenshot("share-screen-menu-" + language());
    ann.click("UISSScaleMenu_Actual");
    EXPECT_EQ(ann.sharing.scale(), Sharing::SCALE_ACTUAL);
    ann.click("sBox");
    ann.click("UISSScaleMenu_Fit");
    EXPECT_EQ(ann.sharing.scale(), Sharing::SCALE_FIT);
    ann.screenshot("share-screen-" + language());

    announce("screenCapEvent", "openScreenCap", host, 0);
    announce("handwriteEvent", "openHandwrite", host, 1);
    announce("handwriteEvent", "openHandwrite", bob, 1);
    classroom.advance(3s);

    EXPECT_TRUE(showsMovingPattern(ann.find<QWidget>("serverHandwriteView")));
    EXPECT_NE(ann.find<QWidget>("micHandwriteView"), nullptr);
    ann.screenshot("handwrite-" + language());
    // Hiding the small board offers it back in the bar.
    ann.model().view.minHandwriteFlag = false;
    EXPECT_EQ(ann.find<QWidget>("micHandwriteView"), nullptr);
    ann.click("imgHide");
    EXPECT_NE(ann.find<QWidget>("micHandwriteView"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(, SharingScreens, testing::Values("en_US", "zh_CN"));

} // namespace
} // namespace parlobox
