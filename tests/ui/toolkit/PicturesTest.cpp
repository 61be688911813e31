/*
 * Checks what the toolkit loads and paints. Two tests scan the style sheet and the sources for
 * resource and icon names and look each one up. Most of the others render a widget or an icon into
 * an image and compare pixels, converting widget units to device pixels so that the result holds
 * on any screen scale. The rest cover colour lifting and the errors for a grid that does not fit.
 */
#include "ToolkitTest.h"
#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Indicators.h"
#include "ui/toolkit/LoaderSwf.h"
#include "ui/toolkit/Scale9Bitmap.h"
#include "ui/toolkit/Skins.h"

#include <QDirIterator>
#include <QPainter>
#include <QRegularExpression>

namespace parlobox {
namespace {

using Pictures = ToolkitTest;

/// One pixel: red, then blue.
const QByteArray TWO_FRAMES =
    QByteArray::fromBase64("R0lGODlhAQABAIAAAP8AAAAA/yH5BAACAAAALAAAAAABAAEAAAICRAEAIfkEAAIAAAAsAAAAAAEAAQAAAgJMAQA7");

QPixmap filled(QSize size, const QColor& color) {
    QPixmap pixmap(size);
    // A new QPixmap has undefined content until it is filled.
    pixmap.fill(color);
    return pixmap;
}

/// The pixel at a point given in the widget's own units, whatever the screen's scale.
QColor colorAt(QWidget& widget, QPoint point) {
    const QImage image = widget.grab().toImage();
    // At a ratio of 2, the point (18, 18) reads the pixel (36, 36).
    return image.pixelColor((QPointF(point) * image.devicePixelRatio()).toPoint());
}

TEST_F(Pictures, TheStyleSheetNamesOnlyWhatExists) {
    const QString sheet = qApp->styleSheet();
    // A "${" left in the sheet would be a placeholder that was not replaced.
    EXPECT_FALSE(sheet.contains("${"));
    for (const auto& match : QRegularExpression(R"(url\(:/(.*?)\))").globalMatch(sheet))
        EXPECT_FALSE(theme::resource(match.captured(1)).isEmpty()) << qPrintable(match.captured());
}

TEST_F(Pictures, EveryIconThatTheScreensNameExists) {
    // Matches a string literal that is the first argument of one of the listed calls, or the value
    // of a constant with one of the listed names, and captures the text between the quotes. Names
    // put together at run time are not seen.
    const QRegularExpression use(
        R"re((?:\b(?:withIcon|themedIcon|iconCursor|showEmpty|IconButton|IconView|Placeholder)\(\s*|)re"
        R"re(constexpr auto (?:headImg|(?:ICO|BTN|WIN|CONTROL)_\w+) = )"([^"]+)")re");
    int uses = 0;
    for (QDirIterator files(sourcePath("src/ui"), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
         files.hasNext();) {
        const QString source = readFile(files.next());
        for (const auto& match : use.globalMatch(source)) {
            ++uses;
            EXPECT_TRUE(iconExists(match.captured(1))) << qPrintable(files.fileName() + ": " + match.captured(1));
        }
    }
    // Without this, a wrong folder or a pattern that matches nothing would pass the test.
    EXPECT_GT(uses, 0);
}

TEST_F(Pictures, AnIconIsTintedAndRenderedForTheDeviceScale) {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintIcon(painter, {0, 0, 16, 16}, "circle-fill", Qt::red);
    painter.end();

    EXPECT_EQ(image.pixelColor(16, 16), Qt::red);
    image.setDevicePixelRatio(1);
    // Sixteen units at a ratio of 2 must equal an icon rendered directly at 32 pixels. One drawn
    // at 16 and stretched would differ at its edges.
    EXPECT_EQ(image, themedIcon("circle-fill", Qt::red).pixmap(QSize(32, 32), 1.0).toImage());
}

TEST_F(Pictures, AColourThatOthersChoseIsLiftedOffTheDarkSurfacesAndKeepsItsHue) {
    // The weights add up to 1, so white gives 1, while pure blue gives 0.114 and has to be lifted
    // to reach 0.44.
    const auto brightness = [](const QColor& c) { return 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF(); };
    for (const QRgb dark : {0x1d3b1aU, 0x0000ffU, 0x3a0a0aU, 0x000000U, 0x202936U}) {
        const QColor shown = theme::readableOnDark(QColor::fromRgb(dark));
        EXPECT_GE(brightness(shown), 0.44) << std::hex << dark;
        // Black has no hue, for which Qt returns -1 on both sides of the comparison.
        EXPECT_NEAR(shown.hslHue(), QColor::fromRgb(dark).hslHue(), 3) << std::hex << dark;
    }
    // These are bright enough already, 0xe6a23c at about 0.67, and must come back unchanged.
    for (const QRgb light : {0xe6a23cU, 0x46d195U, 0xffffffU})
        EXPECT_EQ(theme::readableOnDark(QColor::fromRgb(light)), QColor::fromRgb(light)) << std::hex << light;
}

TEST_F(Pictures, BytesThatAreNoPictureLeaveNothingOfTheLastOne) {
    auto* emoticon = place(new LoaderSwf, {0, 0, 24, 24});
    auto* avatar = place(new Avatar, {40, 0, 36, 36});
    emoticon->setBytes(TWO_FRAMES);
    avatar->setPicture(TWO_FRAMES);
    EXPECT_EQ(colorAt(*avatar, {18, 18}), Qt::red);
    EXPECT_EQ(emoticon->currentFrame().pixelColor(0, 0), Qt::red);
    // The animation runs in real time, not on the manual clock, so the second frame has to be
    // waited for.
    EXPECT_TRUE(waitUntil([&] { return emoticon->currentFrame().pixelColor(0, 0) == Qt::blue; }));

    emoticon->setBytes("<html>Not found</html>");
    avatar->setPicture("<html>Not found</html>");
    EXPECT_TRUE(emoticon->currentFrame().isNull());
    EXPECT_FALSE(avatar->hasPicture());
}

TEST_F(Pictures, ANineSliceBitmapKeepsItsBorders) {
    QPixmap source = filled({40, 36}, Qt::red);
    // The temporary painter ends with this statement, before the pixmap is used below.
    QPainter(&source).fillRect(10, 8, 20, 20, Qt::blue);
    // A grid width or height of 0 is worked out from equal borders on both sides: 40 - 2 * 10 = 20
    // and 36 - 2 * 8 = 20, which is the blue square.
    Scale9Bitmap bitmap(source, {10, 8, 0, 0});
    // The borders are added to the inner size: 79.5 + 20 comes to a whole 100, and 34 + 16 = 50.
    // The inner part then spans x 10 to 89 and y 8 to 41; the points below lie just outside and
    // just inside it.
    bitmap.setInnerSize({79.5, 34});

    EXPECT_EQ(bitmap.size(), QSize(100, 50));
    for (const QPoint border : {QPoint(9, 25), QPoint(90, 25), QPoint(50, 7), QPoint(50, 42)})
        EXPECT_EQ(colorAt(bitmap, border), Qt::red);
    for (const QPoint centre : {QPoint(10, 8), QPoint(89, 41)})
        EXPECT_EQ(colorAt(bitmap, centre), Qt::blue);
    bitmap.setShowGrid(true);
    EXPECT_EQ(colorAt(bitmap, {90, 3}), Qt::green);
    // A negative size and one that is not a number both end at 1.
    bitmap.setDrawnSize({-4, std::nan("")});
    EXPECT_EQ(bitmap.size(), QSize(1, 1));
}

TEST_F(Pictures, ANineSliceGridMustFit) {
    // The second grid also has a derived width of 30 - 2 * 20 = -10, yet reports its height, 5 +
    // 26 = 31. So both checks against the bitmap's size come before the checks for zero.
    const std::pair<QRect, const char*> cases[] = {
        {{10, 5, 21, 5}, "Grid width exceeds bitmapdata width (30 < left[10] + width[21])"},
        {{20, 5, 0, 26}, "Grid height exceeds bitmapdata height (30 < top[5] + height[26])"},
        {{20, 5, 0, 5}, "Grid width must be greater than zero (width: -10)"},
        {{10, 15, 20, 0}, "Grid height must be greater than zero (height: 0)"},
    };
    for (const auto& bad : cases) {
        EXPECT_THAT([&] { Scale9Bitmap(filled({30, 30}, Qt::red), bad.first); },
                    testing::ThrowsMessage<std::invalid_argument>(testing::StrEq(bad.second)));
    }
}

TEST_F(Pictures, ABackgroundIsPlacedAndRepeated) {
    using enum SkinStyle::Repeat;
    const Qt::Alignment corner = Qt::AlignRight | Qt::AlignBottom;
    // The border insets the placing but not the repeating. At the corner the image starts at 50 -
    // 1 - 10 = 39, while a repeated axis runs from 0 across the full 50.
    const std::tuple<Qt::Alignment, SkinStyle::Repeat, QRect> cases[] = {
        {Qt::AlignCenter, Both, {0, 0, 50, 50}},
        {Qt::AlignCenter, X, {0, 0, 50, 10}},
        {corner, X, {0, 39, 50, 10}},
        {corner, Y, {39, 0, 10, 50}},
        {corner, None, {39, 39, 10, 10}},
        {Qt::AlignLeft | Qt::AlignVCenter, None, {1, 20, 10, 10}},
    };
    for (const auto& [position, repeat, covered] : cases) {
        QMBackgroundSkin skin({.borderThickness = 1,
                               .backgroundImage = filled({10, 10}, Qt::red),
                               .backgroundPosition = position,
                               .backgroundImageRepeat = repeat});
        skin.resize(50, 50);
        const QPixmap shown = skin.grab();
        const QRect scaled(covered.topLeft() * shown.devicePixelRatio(), covered.size() * shown.devicePixelRatio());
        // The mask marks exactly the red pixels, so a stray tile outside the expected rectangle
        // fails as surely as a missing one.
        EXPECT_EQ(QRegion(shown.createMaskFromColor(Qt::red, Qt::MaskOutColor)), QRegion(scaled));
    }
}

TEST_F(Pictures, AGradientHasItsOwnTopAndBottomCorners) {
    QMBackgroundGradientSkin skin(
        {.cornerRadius = 1, .bottomCornerRadius = 20, .fillColors = {QColor(Qt::red), QColor(Qt::blue)}});
    skin.resize(50, 100);

    EXPECT_GT(colorAt(skin, {49, 0}).red(), 240);
    EXPECT_GT(colorAt(skin, {25, 99}).blue(), 240);
    // The bottom radius of 20 cuts this corner away, so the window colour shows, while the radius
    // of 1 leaves the top corner practically filled.
    EXPECT_EQ(colorAt(skin, {0, 99}), theme::WINDOW);
}

} // namespace
} // namespace parlobox
