#include "ui/streams/VideoSurface.h"

#include "client/streams/VideoView.h"
#include "tests/support/streams/StreamsFixture.h"

namespace parlobox {
namespace {

class Tile : public StreamsFixture {
protected:
    Tile() {
        theme::apply();
        surface.resize(400, 200);
        surface.show();
        view->user = model.live.currentUser();
    }

    QColor colorAt(int x, int y) { return surface.grab().toImage().pixelColor(x, y); }

    std::unique_ptr<VideoView> view = std::make_unique<VideoView>(streams);
    VideoSurface surface{*view, core.lang};
};

TEST_F(Tile, CopiesAFrameThatAlreadyFillsItAndRoundsTheCorners) {
    surface.setCorners(8, Qt::magenta);
    view->playVideo(true);
    ASSERT_TRUE(waitUntil([&] { return view->picture().hasFrame(); }));

    const QImage frame = view->picture().frame();
    const QImage painted = surface.grab().toImage().convertToFormat(frame.format());
    ASSERT_EQ(frame.size(), QSize(400, 300));
    EXPECT_EQ(painted.copy(0, 10, 400, 150), frame.copy(0, 60, 400, 150));
    for (const QPoint corner : {QPoint(0, 0), QPoint(399, 0), QPoint(0, 199), QPoint(399, 199)})
        EXPECT_EQ(painted.pixelColor(corner), Qt::magenta);
}

TEST_F(Tile, DropsThePictureAndSaysWhyInTheCurrentLanguage) {
    view->playVideo(true);
    ASSERT_TRUE(waitUntil([&] { return view->picture().hasFrame(); }));

    model.self().limitVideoFlag = 1;
    view->playVideo();

    EXPECT_EQ(colorAt(380, 100), theme::RAISED);
    EXPECT_EQ(surface.accessibleName(), "Grace");
    EXPECT_EQ(surface.accessibleDescription(), "Video blocked");
    core.lang.changeLan("zh_CN");
    EXPECT_EQ(surface.accessibleDescription(), "视频已被禁止");
}

TEST_F(Tile, MayOutliveItsView) {
    view.reset();
    model.self().name = "Ada";
    surface.resize(100, 100);
    EXPECT_EQ(colorAt(50, 50), theme::WINDOW);
}

} // namespace
} // namespace parlobox
