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

    /// The pixel at a point given in the tile's own units, whatever the screen's scale.
    QColor colorAt(int x, int y) {
        const QImage image = surface.grab().toImage();
        return image.pixelColor((QPointF(x, y) * image.devicePixelRatio()).toPoint());
    }

    std::unique_ptr<VideoView> view = std::make_unique<VideoView>(streams);
    VideoSurface surface{*view, core.lang};
};

TEST_F(Tile, CopiesAFrameMadeToFillItAndRoundsTheCorners) {
    surface.setCorners(8, Qt::magenta);
    view->playVideo(true);
    ASSERT_TRUE(waitUntil([&] { return view->picture().hasFrame(); }));

    // In the screen's own pixels: the frame is made at the tile's size in them, of the middle of the 4:3 picture.
    const QImage frame = view->picture().frame();
    const QImage painted = surface.grab().toImage().convertToFormat(frame.format());
    const int scale = qRound(painted.devicePixelRatio());
    ASSERT_EQ(frame.size(), QSize(400, 200) * scale);
    EXPECT_EQ(painted.copy(0, 10 * scale, 400 * scale, 150 * scale),
              frame.copy(0, 10 * scale, 400 * scale, 150 * scale));
    const QSize pixels = QSize(400, 200) * scale;
    for (const QPoint corner : {QPoint(0, 0), QPoint(pixels.width() - 1, 0), QPoint(0, pixels.height() - 1),
                                QPoint(pixels.width() - 1, pixels.height() - 1)})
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

TEST_F(Tile, AWideEmptyTileKeepsItsCaptionWhileThereIsHeightForIt) {
    view->user = nullptr;
    const auto painted = [this](QSize size, const Caption& caption) {
        surface.setEmptyState("mic", caption);
        surface.resize(size);
        return surface.grab().toImage();
    };
    // The speaker's tile of a short window, a large tile, a cell of a large wall and one too small for any words.
    const std::pair<QSize, bool> cases[] = {
        {{260, 110}, true}, {{400, 200}, true}, {{120, 120}, false}, {{90, 60}, false}};
    for (const auto& [size, captioned] : cases) {
        const QImage without = painted(size, {});
        EXPECT_EQ(painted(size, {core.lang, "UIVideo_NoSpeaker"}) != without, captioned) << size.width();
    }
}

TEST_F(Tile, MayOutliveItsView) {
    view.reset();
    model.self().name = "Ada";
    surface.resize(100, 100);
    EXPECT_EQ(colorAt(50, 50), theme::WINDOW);
}

} // namespace
} // namespace parlobox
