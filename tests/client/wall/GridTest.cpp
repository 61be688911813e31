/*
 * Checks the two families of wall grids as plain arithmetic: which grid a key chooses, where its
 * cells lie and how large one unit may be in a given area.
 */
#include "client/wall/Grid.h"

#include "tests/support/Testing.h"

#include <QRegion>

namespace parlobox {
namespace {

QStringList keysOf(std::span<const Grid> family) {
    QStringList keys;
    for (const Grid& grid : family)
        keys << grid.key();
    return keys;
}

TEST(Grid, KeysChooseByExactText) {
    EXPECT_EQ(keysOf(discussGrids()).join(' '), "1 4 6 9 16");
    EXPECT_EQ(keysOf(venueGrids()).join(' '), "1 2 4 6 8 9 12 15 16 20 25 45");
    EXPECT_EQ(gridFor(venueGrids(), "12").NUM(), 12);
    // "06" and " 6" equal 6 as numbers but not as text, and "12" belongs to the venue family
    // alone, so all fall back to the grid of one cell.
    for (const char* key : {"12", "06", " 6", ""})
        EXPECT_EQ(gridFor(discussGrids(), key).NUM(), 1) << key;
}

TEST(Grid, CellsCoverTheRasterWithoutOverlapping) {
    for (const auto family : {discussGrids(), venueGrids()}) {
        for (const Grid& grid : family) {
            SCOPED_TRACE(grid.name);
            const QSize area(grid.columns * 40, grid.rows * 30);
            const std::vector<QRect> rects = cellRects(grid, area, {40, 30}, 0);
            ASSERT_EQ(std::ssize(rects), grid.NUM());
            QRegion covered;
            for (const QRect& rect : rects) {
                // Each cell must be clear of those before it; with the full cover checked below,
                // neither gaps nor overlaps remain.
                EXPECT_FALSE(covered.intersects(rect));
                covered += rect;
            }
            EXPECT_EQ(covered, QRegion(QRect({}, area)));
        }
    }
}

TEST(Grid, LargeCellSpansTheGapsAndTheWholeIsCentred) {
    const auto rects = cellRects(gridFor(venueGrids(), "6"), {200, 92}, {40, 30}, 1);

    // Three columns and two gaps make 122, which leaves (200 - 122) / 2 = 39 on the left. The
    // large cell takes in the gap it spans: 2 * 40 + 1 = 81.
    EXPECT_EQ(rects.front(), QRect(39, 0, 81, 61));
    EXPECT_EQ(rects.back(), QRect(121, 62, 40, 30));
}

TEST(Grid, DiscussUnitsAreWholePixels) {
    const std::tuple<const char*, QSizeF, QSize> cases[] = {
        {"6", {320, 240}, {106, 79}},      {"9", {320, 240}, {106, 80}}, {"6", {320, 0.5}, {106, 0}},
        {"1", {322.7, 240.5}, {322, 240}}, {"16", {322, 300}, {80, 75}}, {"4", {321, 241}, {160, 120}},
    };
    // Fractions are cut, not rounded: 320 / 3 = 106.67 gives 106.
    for (const auto& [key, area, unit] : cases)
        EXPECT_EQ(discussUnit(gridFor(discussGrids(), key), area), unit) << key;
}

TEST(Grid, VenueUnitsKeepFourToThreeUnlessTheyFill) {
    const std::tuple<const char*, QSize, bool, QSize> cases[] = {
        {"9", {1000, 600}, true, {332, 198}},   {"9", {1000, 600}, false, {264, 198}},
        {"45", {1200, 700}, false, {118, 89}},  {"45", {1200, 700}, true, {118, 138}},
        {"1", {402, 302}, false, {400, 300}},   {"8", {800, 600}, false, {198, 148}},
        {"20", {1000, 600}, false, {158, 118}}, {"2", {1000, 600}, false, {498, 373}},
        {"1", {1, 1}, false, {0, 0}},
    };
    // Grid "9" is 332 by 198 when it fills; otherwise the width shrinks to 198 * 4 / 3 = 264. An
    // area too small for any cell gives 0, not a negative size.
    for (const auto& [key, area, fill, unit] : cases)
        EXPECT_EQ(venueUnit(gridFor(venueGrids(), key), area, fill), unit) << key;
}

} // namespace
} // namespace parlobox
