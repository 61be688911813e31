#include "platform/media/Pattern.h"
#include "platform/media/codec/Av.h"
#include "platform/media/codec/FlvTags.h"
#include "platform/media/codec/Scaler.h"
#include "platform/media/codec/VideoDecoder.h"
#include "platform/media/codec/VideoEncoder.h"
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

/// The tag bodies of a moving pattern, each with the codec header before it. Key frames only first and where asked,
/// coarse enough for the deblocking filter to have edges to smooth.
std::vector<std::pair<QByteArray, QByteArray>> encodedPattern(int count, int keyFrameAt, const QString& name = "ann") {
    VideoEncoder encoder;
    Scaler scaler;
    VideoEncoder::Settings settings;
    settings.camera.keyFrameInterval = 1000;
    settings.camera.quality = 20;
    std::vector<std::pair<QByteArray, QByteArray>> tags;
    QByteArray header;
    for (int number = 0; number < count; ++number) {
        const RawPicture picture = scaler.toCapture(pattern::paint(NATURAL, name, number), NATURAL);
        for (const QByteArray& body : encoder.encode(*picture, settings, number == keyFrameAt)) {
            if (body.size() > 1 && body[1] == 0)
                header = body;
            else
                tags.emplace_back(body, header);
        }
    }
    return tags;
}

/// The samples of a picture's planes, to compare pictures by.
QByteArray samplesOf(const AVFrame& picture) {
    QByteArray samples;
    for (int plane = 0; plane < 3; ++plane) {
        const int shift = plane == 0 ? 0 : 1;
        for (int row = 0; row < picture.height >> shift; ++row)
            samples.append(
                reinterpret_cast<const char*>(picture.data[plane] + qsizetype(row) * picture.linesize[plane]),
                picture.width >> shift);
    }
    return samples;
}

TEST(PictureDetail, TheDeblockingIsLeftOutWhileDetailIsSparedAndThePictureIsWholeFromTheNextKeyFrame) {
    constexpr int KEY_FRAME = 8;
    const auto tags = encodedPattern(12, KEY_FRAME);
    ASSERT_EQ(tags.size(), 12U);
    VideoDecoder full;
    VideoDecoder spare;
    spare.setSparesDetail(true);
    for (int index = 0; index < int(tags.size()); ++index) {
        SCOPED_TRACE(index);
        const auto& [body, header] = tags[size_t(index)];
        // Shown at full size again from just before the key frame, as when the cell is enlarged.
        if (index == KEY_FRAME - 1)
            spare.setSparesDetail(false);
        const RawPicture whole = full.decode(body, header);
        const RawPicture spared = spare.decode(body, header);
        ASSERT_TRUE(whole && spared);
        if (index < KEY_FRAME)
            EXPECT_NE(samplesOf(*spared), samplesOf(*whole));
        else
            EXPECT_EQ(samplesOf(*spared), samplesOf(*whole));
    }
}

TEST(DecodedPictures, TheDecodersOwnMemoryHoldsTheSamePicturesAsFfmpegsInLessSpace) {
    const auto tags = encodedPattern(10, 5, "bob");
    VideoDecoder decoder;
    // FFmpeg's decoder as it comes, with memory of its own.
    const auto plain = openCodec(avcodec_find_decoder(AV_CODEC_ID_H264), [&](AVCodecContext& context) {
        setExtraData(context, QByteArrayView(tags.front().second).sliced(flv::H264_PREFIX));
    });
    ASSERT_TRUE(plain);
    for (const auto& [body, header] : tags) {
        const RawPicture picture = decoder.decode(body, header);
        AvPtr<AVFrame> expected;
        decodePacket(*plain, QByteArrayView(body).sliced(flv::H264_PREFIX),
                     [&](AvPtr<AVFrame>& frame) { expected = std::move(frame); });
        ASSERT_TRUE(picture && expected);
        EXPECT_EQ(samplesOf(*picture), samplesOf(*expected));
        EXPECT_EQ(picture->linesize[0], NATURAL.width()) << "FFmpeg's rows are " << expected->linesize[0];
    }
}

TEST(DecodedPictures, APictureOutlivesItsDecoder) {
    const auto tags = encodedPattern(4, 2);
    std::vector<RawPicture> kept;
    std::vector<QByteArray> samples;
    {
        VideoDecoder decoder;
        for (const auto& [body, header] : tags) {
            kept.push_back(decoder.decode(body, header));
            ASSERT_TRUE(kept.back());
            samples.push_back(samplesOf(*kept.back()));
        }
    }
    for (size_t index = 0; index < kept.size(); ++index)
        EXPECT_EQ(samplesOf(*kept[index]), samples[index]) << index;
}

} // namespace
} // namespace parlobox::media
