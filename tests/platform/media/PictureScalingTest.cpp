/*
 * Checks the frames that a FrameQueue makes of a picture: their size, which part of the picture
 * they show, and their colours. Test pictures are built sample by sample, sent through a fresh
 * queue by a helper, and the frame's pixels are compared with the colour that the matching point
 * of the source should have. The geometry is worked out again in the tests, from the scaled size
 * and the centred cut.
 */
#include "platform/media/codec/Av.h"
#include "platform/media/picture/FrameQueue.h"

#include <gtest/gtest.h>

#include <cmath>

namespace parlobox::media {
namespace {

constexpr int BLOCKS = 4;

/// A picture of 4×4 blocks, each of its own colour, so that a frame shows which part of it was made and where.
AvPtr<AVFrame> blocks(QSize size, AVPixelFormat format = AV_PIX_FMT_YUV420P) {
    auto picture = makePicture(size, format);
    // Integer division first gives the row of blocks, then the column. In 320x240 the point (100,
    // 130) lies in row 520 / 240 = 2 and column 400 / 320 = 1, so in block 2 * 4 + 1 = 9.
    const auto blockAt = [&](int x, int y) { return y * BLOCKS / size.height() * BLOCKS + x * BLOCKS / size.width(); };
    if (format == AV_PIX_FMT_BGR24) {
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                // Three bytes a pixel in a single plane. Rows are linesize apart, which may be
                // more than their pixels take.
                uint8_t* pixel = picture->data[0] + y * picture->linesize[0] + 3 * x;
                const int block = blockAt(x, y);
                // Block numbers end at 15, so the three values stay within a byte: at most 225, at
                // least 60, and at most 180.
                pixel[0] = uint8_t(block * 15);
                pixel[1] = uint8_t(255 - block * 13);
                pixel[2] = uint8_t(block % 4 * 60);
            }
        }
        return picture;
    }
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        for (int y = 0; y < size.height() >> shift; ++y) {
            for (int x = 0; x < size.width() >> shift; ++x) {
                // The colour planes have half the size each way; shifting back to full-size
                // coordinates puts their blocks where those of the first plane are.
                const int block = blockAt(x << shift, y << shift);
                // Over blocks 0 to 15 the planes run from 40 to 205, from 60 to 195 and from 200
                // down to 80, so no value leaves a byte.
                const int value = plane == 0 ? 40 + block * 11 : (plane == 1 ? 60 + block * 9 : 200 - block * 8);
                picture->data[plane][y * picture->linesize[plane] + x] = uint8_t(value);
            }
        }
    }
    // Wholly transparent, so a frame that took the fourth plane into account would not match the
    // same picture without it.
    if (format == AV_PIX_FMT_YUVA420P)
        std::fill_n(picture->data[3], picture->linesize[3] * size.height(), 0);
    return picture;
}

/// The frame that one trip through a queue makes of `picture`.
QImage through(const AVFrame& picture, QSize size, Qt::AspectRatioMode mode, QSize bounds) {
    FrameQueue queue;
    queue.setSize(size, mode, bounds);
    queue.push(picture, 1);
    const auto frame = queue.pop();
    // With no frame the image is null, and the callers' size checks fail on it.
    return frame ? frame->image : QImage();
}

// The largest difference in any one channel; alpha is left out.
int distance(QRgb one, QRgb other) {
    return std::max({std::abs(qRed(one) - qRed(other)), std::abs(qGreen(one) - qGreen(other)),
                     std::abs(qBlue(one) - qBlue(other))});
}

TEST(PictureScaling, AFrameShowsTheRightPartOfThePictureInItsColoursAtTheSizeAskedFor) {
    const struct {
        const char* what;
        QSize natural;
        QSize size;
        Qt::AspectRatioMode mode;
        QSize bounds;
        // The size the frame must come out at, after scaling and cutting. For 643x483 fitted into
        // 120x90 the height decides: 90 * 643 / 483 is 119.8, cut down to 119.
        QSize made;
        AVPixelFormat format = AV_PIX_FMT_YUV420P;
    } cases[] = {
        {"a square cell of a wall, halved first",
         {320, 240},
         {155, 116},
         Qt::KeepAspectRatioByExpanding,
         {116, 116},
         {116, 116}},
        {"a cell of an odd width, a little less than half the picture",
         {320, 240},
         {160, 120},
         Qt::KeepAspectRatioByExpanding,
         {119, 120},
         {119, 120}},
        {"an odd width, whole", {320, 240}, {117, 88}, Qt::KeepAspectRatio, {}, {117, 88}},
        {"the large cell, enlarged and cut",
         {320, 240},
         {367, 275},
         Qt::KeepAspectRatioByExpanding,
         {367, 245},
         {367, 245}},
        {"a camera halved twice", {640, 480}, {120, 90}, Qt::KeepAspectRatio, {}, {120, 90}},
        {"a picture of odd sizes, halved twice", {643, 483}, {120, 90}, Qt::KeepAspectRatio, {}, {119, 90}},
        {"a camera halved into the cell's pixels", {640, 480}, {160, 120}, Qt::KeepAspectRatio, {}, {160, 120}},
        {"full range, averaged into the cell's pixels",
         {320, 240},
         {146, 110},
         Qt::KeepAspectRatioByExpanding,
         {119, 110},
         {119, 110},
         AV_PIX_FMT_YUVJ420P},
        {"a wide camera cut to 4:3", {640, 360}, {160, 120}, Qt::KeepAspectRatioByExpanding, {160, 120}, {160, 120}},
        {"bounds that cut nothing", {320, 240}, {140, 105}, Qt::KeepAspectRatio, {300, 300}, {140, 105}},
        {"packed colours, scaled whole and then cut",
         {320, 240},
         {155, 116},
         Qt::KeepAspectRatioByExpanding,
         {116, 116},
         {116, 116},
         AV_PIX_FMT_BGR24},
        {"transparency is dropped",
         {320, 240},
         {155, 116},
         Qt::KeepAspectRatioByExpanding,
         {116, 116},
         {116, 116},
         AV_PIX_FMT_YUVA420P},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const auto picture = blocks(row.natural, row.format);
        // The same picture converted at its own size: the colour that each of its points must keep.
        const auto plain = blocks(row.natural, row.format == AV_PIX_FMT_YUVA420P ? AV_PIX_FMT_YUV420P : row.format);
        // Without a size or bounds the picture is shown as it is, so this image can be read at the
        // picture's own coordinates.
        const QImage whole = through(*plain, {}, Qt::IgnoreAspectRatio, {});
        const QImage frame = through(*picture, row.size, row.mode, row.bounds);
        ASSERT_EQ(frame.size(), row.made);
        ASSERT_EQ(frame.format(), QImage::Format_RGB32);

        const QSize scaled = row.natural.scaled(row.size, row.mode);
        const double ratio = double(row.natural.width()) / scaled.width();
        // The top left of the shown part, in the picture's coordinates, as the cut is centred. For
        // 320x240 at 155x116 cut to 116x116, the ratio is 320 / 155 = 2.065, and the part starts
        // (320 - 116 * 2.065) / 2 = 40.3 from the left.
        const QPointF origin((row.natural.width() - frame.width() * ratio) / 2,
                             (row.natural.height() - frame.height() * ratio) / 2);
        const QSizeF block(double(row.natural.width()) / BLOCKS, double(row.natural.height()) / BLOCKS);
        int checked = 0;
        for (int y = 0; y < frame.height(); y += 3) {
            for (int x = 0; x < frame.width(); x += 3) {
                // Half a pixel is added to map the centre of the frame's pixel, not its corner.
                const QPointF at = origin + QPointF(x + 0.5, y + 0.5) * ratio;
                // Near an edge between blocks, filters blend them; a cut part may be narrowed by a few hundredths.
                const double margin = 3 + 2 * ratio + 0.02 * row.natural.width();
                // How far the point lies into its block. In 320x240 at a ratio of 2.065 the margin
                // is 3 + 4.1 + 6.4 = 13.5, so of a block's 80 columns those from 13.5 to 66.5 are
                // checked.
                const double intoX = std::fmod(at.x(), block.width());
                const double intoY = std::fmod(at.y(), block.height());
                if (intoX < margin || intoX > block.width() - margin || intoY < margin ||
                    intoY > block.height() - margin)
                    continue;
                ++checked;
                const QRgb expected = whole.pixel(at.toPoint());
                ASSERT_LE(distance(frame.pixel(x, y), expected), 6) << x << "," << y;
            }
        }
        // Guards against a margin that leaves nothing to check. One pixel in nine is looked at, so
        // about three in ten of those must lie clear of the edges.
        EXPECT_GT(checked, frame.width() * frame.height() / 30);
    }
}

TEST(PictureScaling, ACellShowsEachColumnWhereItsPartOfThePictureLies) {
    // Grey bars, 8 samples dark and 8 light: a column out of place shows as a bar's edge in the wrong pixel.
    const QSize natural(320, 240);
    const auto picture = makePicture(natural, AV_PIX_FMT_YUV420P);
    const auto isDark = [](double x) { return std::fmod(x, 16) < 8; };
    for (int y = 0; y < natural.height(); ++y)
        for (int x = 0; x < natural.width(); ++x)
            picture->data[0][y * picture->linesize[0] + x] = isDark(x) ? 40 : 200;
    // 128 is neutral in both colour planes, so the frame is grey and its brightness comes from the
    // bars alone.
    for (int plane = 1; plane < 3; ++plane)
        std::fill_n(picture->data[plane], picture->linesize[plane] * natural.height() / 2, 128);
    // Stretches luma from 16..235 to 0..255, as the conversion to RGB does: 40 becomes about 28
    // and 200 about 214.
    const auto grey = [](double luma) { return (luma - 16) * 255 / 219; };

    const struct {
        const char* what;
        QSize size;
        QSize bounds;
    } cases[] = {
        {"a cell of the wall of 45, halved first", {146, 110}, {119, 110}},
        {"a cell of the wall of 9, scaled only", {250, 188}, {213, 188}},
        {"an even width", {146, 110}, {128, 110}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.what);
        const QImage frame = through(*picture, row.size, Qt::KeepAspectRatioByExpanding, row.bounds);
        ASSERT_EQ(frame.size(), row.bounds);
        // The middle of the picture, as wide as the cell shows of it at the scaled size.
        const QSize scaled = FrameQueue::scaledSize(natural, row.size, Qt::KeepAspectRatioByExpanding);
        // With a scaled width of 146 and a frame 119 wide, 320 * 119 / 146 gives 260 samples, so
        // the cut below starts at (320 - 260) / 2 = 30.
        const int part = natural.width() * frame.width() / scaled.width();
        const double ratio = double(part) / frame.width();
        // Whole samples, as the queue cuts it.
        const int origin = (natural.width() - part) / 2;
        // The bars are upright and the same in each row, so the middle row stands for the frame.
        for (int x = 0; x < frame.width(); ++x) {
            // The share of the column's area that lies on dark bars, in steps of a hundredth of a sample.
            int dark = 0;
            const int steps = 100;
            for (int step = 0; step < steps; ++step)
                dark += isDark(origin + (x + (step + 0.5) / steps) * ratio) ? 1 : 0;
            // A column half on a dark bar is expected at (28 + 214) / 2 = 121. Half the contrast
            // between bars is 93, well beyond the 48 allowed.
            const double expected = grey(40) * dark / steps + grey(200) * (steps - dark) / steps;
            // The scaler's filters blur an edge; a column one out of place is off by half a bar's contrast or more.
            ASSERT_NEAR(qGray(frame.pixel(x, frame.height() / 2)), expected, 48) << "column " << x;
        }
    }
}

TEST(PictureScaling, ReducingAPictureLeavesItUntouched) {
    const auto picture = blocks({320, 240});
    // The first plane with its row padding. The size below is the one of the cell that is halved
    // first, so the picture goes through more than one step.
    const auto before = std::vector(picture->data[0], picture->data[0] + picture->linesize[0] * 240);
    through(*picture, {155, 116}, Qt::KeepAspectRatioByExpanding, {116, 116});
    EXPECT_EQ(std::vector(picture->data[0], picture->data[0] + picture->linesize[0] * 240), before);
}

} // namespace
} // namespace parlobox::media
