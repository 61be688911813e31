#include "platform/media/codec/HalvedPixels.h"

#include "platform/media/codec/Av.h"
#include "platform/media/codec/Scaler.h"

#include <QColor>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace parlobox::media {
namespace {

/// BT.601 in floating point, from unrounded samples.
QRgb reference(double luma, double u, double v, bool fullRange) {
    const double y = fullRange ? luma : (luma - 16) * 255 / 219;
    const double scale = fullRange ? 1 : 255.0 / 224;
    const double cb = (u - 128) * scale;
    const double cr = (v - 128) * scale;
    const auto byte = [](double value) { return int(std::clamp(std::lround(value), 0L, 255L)); };
    return qRgb(byte(y + 1.402 * cr), byte(y - 0.344136 * cb - 0.714136 * cr), byte(y + 1.772 * cb));
}

/// Every kind of vectors that the pixels' loops may take; those that the machine lacks are left out.
std::vector<Vectors> vectorsOfThisMachine() {
    std::vector<Vectors> all;
    for (const Vectors vectors : {Vectors::Plain, Vectors::Sse2, Vectors::Avx2, Vectors::Avx512}) {
        allowVectors(vectors);
        if (usedVectors() == vectors)
            all.push_back(vectors);
    }
    allowVectors(Vectors::Avx512);
    return all;
}

int distance(QRgb one, QRgb other) {
    return std::max({std::abs(qRed(one) - qRed(other)), std::abs(qGreen(one) - qGreen(other)),
                     std::abs(qBlue(one) - qBlue(other))});
}

TEST(HalvedPixels, EachPixelTakesItsBrightnessAndTheColourThatCoversIt) {
    const struct {
        int width;
        int height;
        int padding; // samples beyond each row, so that a row's start is not where the last one ended
        bool fullRange;
        bool halves;
    } cases[] = {{1, 1, 0, false, true},
                 {7, 3, 5, false, true},
                 {8, 2, 0, true, true},
                 {17, 5, 3, true, true},
                 {60, 4, 13, false, true},
                 {1, 1, 0, false, false},
                 {13, 3, 5, false, false},
                 {33, 4, 7, true, false},
                 // Enough for the wider vectors, and a few pixels more.
                 {21, 2, 0, true, false},
                 {37, 2, 3, false, true},
                 {70, 3, 1, true, false}};
    std::mt19937 random(7);
    for (const auto& row : cases) {
        for (const Vectors vectors : vectorsOfThisMachine()) {
            allowVectors(vectors);
            SCOPED_TRACE(testing::Message()
                         << row.width << "x" << row.height << " padding " << row.padding
                         << (row.fullRange ? " full range" : " studio range")
                         << (row.halves ? " halved" : " at its size") << " vectors " << int(vectors));
            const int factor = row.halves ? 2 : 1;
            const int lines[3] = {factor * row.width + row.padding, row.width + row.padding, row.width + row.padding};
            std::vector<uint8_t> planes[3] = {std::vector<uint8_t>(size_t(lines[0]) * factor * row.height),
                                              std::vector<uint8_t>(size_t(lines[1]) * row.height),
                                              std::vector<uint8_t>(size_t(lines[2]) * row.height)};
            // Every value, the extremes that the range clips among them.
            for (auto& plane : planes)
                std::generate(plane.begin(), plane.end(), [&] { return uint8_t(random() % 256); });
            YuvPlanes from;
            for (int plane = 0; plane < 3; ++plane) {
                from.data[plane] = planes[plane].data();
                from.linesize[plane] = lines[plane];
            }
            from.fullRange = row.fullRange;
            const int toLine = 4 * row.width + 12;
            std::vector<uint8_t> to(size_t(toLine) * row.height, 0x5A);
            (row.halves ? halveToRgb32 : toRgb32)(from, to.data(), toLine, row.width, row.height);

            for (int y = 0; y < row.height; ++y) {
                for (int x = 0; x < row.width; ++x) {
                    const uint8_t* upper = planes[0].data() + factor * y * lines[0] + factor * x;
                    const double luma =
                        row.halves ? (upper[0] + upper[1] + upper[lines[0]] + upper[lines[0] + 1]) / 4.0 : upper[0];
                    const QRgb expected =
                        reference(luma, planes[1][y * lines[1] + x], planes[2][y * lines[2] + x], row.fullRange);
                    QRgb made = 0;
                    std::copy_n(to.data() + y * toLine + 4 * x, 4, reinterpret_cast<uint8_t*>(&made));
                    ASSERT_EQ(qAlpha(made), 255) << x << "," << y;
                    ASSERT_LE(distance(made, expected), 1) << x << "," << y;
                }
                // Nothing past the row's pixels is written.
                ASSERT_TRUE(std::all_of(to.begin() + y * toLine + 4 * row.width, to.begin() + (y + 1) * toLine,
                                        [](uint8_t byte) { return byte == 0x5A; }));
            }
        }
    }
    allowVectors(Vectors::Avx512);
}

/// The samples of a line of `samples` that sample `index` of a line scaled by `ratio` weighs, and their weights: where
/// the line shrinks or keeps its length, the mean over the sample's area; where it grows, the two samples nearest its
/// centre.
std::vector<std::pair<int, double>> tapsAlong(double ratio, int samples, int index) {
    std::vector<std::pair<int, double>> taps;
    if (ratio >= 1) {
        const double start = index * ratio;
        const double end = start + ratio;
        for (int sample = int(start); sample < end && sample < samples; ++sample)
            taps.emplace_back(sample, (std::min(end, sample + 1.0) - std::max(start, double(sample))) / ratio);
        return taps;
    }
    const double centre = std::clamp((index + 0.5) * ratio - 0.5, 0.0, double(samples - 1));
    const int lower = std::min(int(centre), std::max(samples - 2, 0));
    taps.emplace_back(lower, 1 - (centre - lower));
    if (lower + 1 < samples)
        taps.emplace_back(lower + 1, centre - lower);
    return taps;
}

TEST(HalvedPixels, APictureScaledToACellAveragesWhereItShrinksAndInterpolatesWhereItGrows) {
    // Random samples in every plane, the finest detail there is; parts and sizes that halve no whole number of times.
    const struct {
        QSize natural;
        QRect part;
        QSize size;
    } cases[] = {
        {{64, 48}, {}, {22, 17}},
        {{101, 77}, {}, {30, 12}},
        {{320, 240}, {}, {118, 88}},
        {{320, 240}, {30, 0, 260, 240}, {119, 110}},
        {{640, 480}, {40, 20, 560, 440}, {239, 179}},
        // Halved first, and then averaged or halved once more.
        {{640, 480}, {}, {160, 120}},
        // Shrunk by less than half: the brightness averaged, the colours interpolated.
        {{320, 240}, {}, {250, 188}},
        // A cell of the wall of 9, and the wall's enlarged cell, both cut.
        {{320, 240}, {0, 48, 320, 146}, {410, 187}},
        {{320, 240}, {0, 22, 320, 196}, {367, 225}},
        // At its own size, and enlarged from odd sizes.
        {{64, 48}, {}, {64, 48}},
        {{101, 77}, {}, {150, 100}},
    };
    std::mt19937 random(11);
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.natural.width() << "x" << row.natural.height() << " to "
                                        << row.size.width() << "x" << row.size.height());
        const auto picture = makePicture(row.natural, AV_PIX_FMT_YUV420P);
        for (int plane = 0; plane < 3; ++plane) {
            const int rows = plane == 0 ? row.natural.height() : (row.natural.height() + 1) / 2;
            // Within the studio range, so that what the colours clip does not hide an error.
            std::generate_n(picture->data[plane], picture->linesize[plane] * rows,
                            [&] { return uint8_t(plane == 0 ? 40 + random() % 180 : 96 + random() % 64); });
        }
        Scaler scaler;
        allowVectors(Vectors::Plain);
        const QImage image = scaler.toImage(*picture, row.size, row.part);
        ASSERT_EQ(image.size(), row.size);
        // The same sums, whatever vectors take them.
        for (const Vectors vectors : vectorsOfThisMachine()) {
            allowVectors(vectors);
            EXPECT_EQ(scaler.toImage(*picture, row.size, row.part), image) << "vectors " << int(vectors);
        }
        allowVectors(Vectors::Avx512);

        const QRect part = row.part.isEmpty() ? QRect(QPoint(), row.natural) : row.part;
        // A plane of `shift` halvings filtered at a pixel, from its samples within the part.
        const auto filtered = [&](int plane, int x, int y) {
            const int shift = plane == 0 ? 0 : 1;
            const double ratioX = double(part.width()) / row.size.width() / (1 << shift);
            const double ratioY = double(part.height()) / row.size.height() / (1 << shift);
            const int columns = (part.width() + (1 << shift) - 1) >> shift;
            const int rows = (part.height() + (1 << shift) - 1) >> shift;
            const uint8_t* origin =
                picture->data[plane] + (part.y() >> shift) * picture->linesize[plane] + (part.x() >> shift);
            double sum = 0;
            for (const auto& [sy, down] : tapsAlong(ratioY, rows, y))
                for (const auto& [sx, across] : tapsAlong(ratioX, columns, x))
                    sum += origin[sy * picture->linesize[plane] + sx] * down * across;
            return sum;
        };
        for (int y = 0; y < row.size.height(); ++y) {
            for (int x = 0; x < row.size.width(); ++x) {
                const QRgb expected = reference(filtered(0, x, y), filtered(1, x, y), filtered(2, x, y), false);
                // Weights in 128ths, rounded twice; the colours' factors magnify what that leaves.
                ASSERT_LE(distance(image.pixel(x, y), expected), 3) << x << "," << y;
            }
        }
    }
}

} // namespace
} // namespace parlobox::media
