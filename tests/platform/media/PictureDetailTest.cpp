#include "platform/media/codec/Av.h"
#include "platform/media/picture/FrameQueue.h"
#include "platform/media/picture/PictureFeed.h"
#include "platform/media/picture/Presenter.h"
#include "platform/system/Mailbox.h"

#include <gtest/gtest.h>

namespace parlobox::media {
namespace {

const QSize NATURAL(320, 240);

TEST(PictureDetail, OnlyAPictureShownWellBelowItsSizeInBothDirectionsCountsAsSmaller) {
    const struct {
        QSize shown;
        Qt::AspectRatioMode mode;
        bool smaller;
    } cases[] = {
        {{}, Qt::KeepAspectRatio, false},                    // no size yet: shown as it is
        {{128, 85}, Qt::KeepAspectRatio, true},              // a cell of a wall of 45
        {{240, 180}, Qt::KeepAspectRatio, true},             // three quarters
        {{300, 225}, Qt::KeepAspectRatio, false},            // a little smaller, where blocks still show
        {{320, 240}, Qt::KeepAspectRatio, false},            // as it is
        {{640, 480}, Qt::KeepAspectRatio, false},            // enlarged
        {{160, 480}, Qt::KeepAspectRatio, true},             // fitted into a tall cell
        {{160, 480}, Qt::IgnoreAspectRatio, false},          // stretched up in one direction
        {{319, 240}, Qt::KeepAspectRatioByExpanding, false}, // cropped, not shrunk
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(QString("%1x%2").arg(row.shown.width()).arg(row.shown.height()).toStdString());
        FrameQueue queue;
        queue.setSize(row.shown, row.mode);
        EXPECT_EQ(queue.showsSmaller(NATURAL), row.smaller);
    }
}

class StillSink final : public PictureSink {
public:
    void take(const RawPicture&, Instant) override {}
};

TEST(PictureDetail, TheDecoderMaySpareDetailOnlyWhileEveryViewerShowsItSmallAndNothingEncodesIt) {
    Mailbox mailbox;
    Presenter presenter(mailbox);
    WorkerPool pool;
    PictureFeed feed(pool, presenter);
    EXPECT_TRUE(feed.wantsFullDetail()) << "nothing to show yet";

    const auto small = std::make_shared<FrameQueue>();
    small->setSize({128, 85}, Qt::KeepAspectRatio);
    feed.addQueue(small);
    feed.take(RawPicture(makePicture(NATURAL, AV_PIX_FMT_YUV420P)), now());
    EXPECT_FALSE(feed.wantsFullDetail());

    // The cell grows to the stream's size and beyond, as when it is enlarged, and shrinks back.
    for (const QSize grown : {NATURAL, NATURAL * 2}) {
        small->setSize(grown, Qt::KeepAspectRatioByExpanding, grown);
        EXPECT_TRUE(feed.wantsFullDetail()) << grown.width();
    }
    small->setSize({128, 85}, Qt::KeepAspectRatio);
    EXPECT_FALSE(feed.wantsFullDetail());

    // A second viewer at full size needs the whole picture.
    auto large = std::make_shared<FrameQueue>();
    large->setSize(NATURAL, Qt::KeepAspectRatio);
    feed.addQueue(large);
    EXPECT_TRUE(feed.wantsFullDetail());
    large.reset();
    EXPECT_FALSE(feed.wantsFullDetail()) << "the viewer at full size is gone";

    // An encoder passes the picture on, so it keeps every detail.
    const auto encoder = std::make_shared<StillSink>();
    feed.addSink(encoder);
    EXPECT_TRUE(feed.wantsFullDetail());
}

} // namespace
} // namespace parlobox::media
