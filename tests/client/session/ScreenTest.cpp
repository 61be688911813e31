/*
 * Checks the first window's size and scale against the available desktop area, and the placing of
 * a framed window inside such an area. Constructing a Screen on a fresh model is enough to set
 * that model's metrics, so the first two tests build one and read the metrics back. The placing is
 * a static function of three rectangles' worth of input and needs neither model nor screen.
 */
#include "client/session/Screen.h"

#include "client/core/QmliveModelLocator.h"
#include "client/session/Environment.h"
#include "tests/support/Testing.h"

namespace parlobox {
namespace {

TEST(DesktopScreen, TheFirstWindowFitsTheAvailableAreaAndTheSizesFollowIt) {
    struct Case {
        const char* name;
        QRect available;
        QSize room;
        double rate;
        double topHeight;
    };
    // The tighter side sets the rate. Width 1024 of 1280 gives 0.8, and 0.8 of 0.711 is 0.569, so
    // both small screens share a rate although their heights differ; on the laptop the height 741
    // of 768 decides and gives 0.686.
    const Case cases[] = {
        {"nothing known: the design size", {}, {1280, 768}, 0.711, 106},
        {"room to spare: never larger", {0, 0, 1920, 1050}, {1280, 768}, 0.711, 106},
        {"a laptop with a panel", {0, 0, 1366, 741}, {1280, 741}, 0.686, 102},
        {"a small screen", {0, 0, 1024, 640}, {1024, 640}, 0.569, 85},
        {"a second screen with a top panel", {1920, 24, 1024, 616}, {1024, 616}, 0.569, 85},
    };
    for (const Case& each : cases) {
        QmliveModelLocator model;
        const Screen screen(model, {.available = each.available});
        const Metrics& metrics = model.metrics;
        EXPECT_EQ(QSize(toInt(metrics.roomWidth()), toInt(metrics.roomHeight())), each.room) << each.name;
        EXPECT_EQ(QSize(toInt(metrics.initWidth), toInt(metrics.initHeight)), each.room) << each.name;
        EXPECT_EQ(metrics.rate(), each.rate) << each.name;
        EXPECT_EQ(metrics.topHeight(), each.topHeight) << each.name;
    }
}

TEST(DesktopScreen, APhoneKeepsItsScreen) {
    QmliveModelLocator model;
    // The available area is deliberately smaller than the screen: a phone that used it would end
    // up with 500 by 500.
    const Screen screen(model, {.runtimeVersion = "AND 1", .screen = {720, 1280}, .available = {0, 0, 500, 500}});
    EXPECT_EQ(model.metrics.roomWidth(), 720);
    EXPECT_EQ(model.metrics.roomHeight(), 1280);
}

TEST(DesktopScreen, AWindowIsKeptInsideWithItsFrame) {
    struct Case {
        const char* name;
        QRect window;
        QMargins frame;
        QRect available;
        QRect kept;
    };
    const QMargins titleBar(1, 30, 1, 1);
    // Frame margins count as part of the window. With the title bar, 741 high at y 30 must end one
    // pixel above 741, leaving 741 - 30 - 1 = 710; from the right, x becomes 1024 - 1 - 800 = 223.
    // An empty available area changes nothing.
    const Case cases[] = {
        {"moved below a top panel", {0, 0, 1280, 741}, {}, {0, 27, 1366, 741}, {0, 27, 1280, 741}},
        {"shorter by its title bar", {10, 30, 1280, 741}, titleBar, {0, 0, 1366, 741}, {10, 30, 1280, 710}},
        {"moved in from the right", {300, 100, 800, 500}, titleBar, {0, 0, 1024, 616}, {223, 100, 800, 500}},
        {"on a second screen", {0, 30, 800, 500}, titleBar, {1366, 0, 1024, 616}, {1367, 30, 800, 500}},
        {"inside already", {20, 40, 800, 500}, titleBar, {0, 0, 1024, 616}, {20, 40, 800, 500}},
        {"nothing known", {20, 40, 800, 500}, titleBar, {}, {20, 40, 800, 500}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(Screen::keptInside(each.window, each.frame, each.available), each.kept) << each.name;
}

} // namespace
} // namespace parlobox
