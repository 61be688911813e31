/*
 * Runs a whole lecture in one process, a development server and several participants with real
 * windows, and checks that drawing, page turns, scrolling, zoom and tabs on the whiteboard look
 * right to each side. The fixture picks the room and its scale before anyone joins, enter() brings
 * a participant in until the slide is on view, and draw() sends mouse events to the canvas. What
 * others receive is then read from their board objects or from a grabbed image of their canvas.
 * Time belongs to the classroom, so a test has to call advance() or settle() before it looks at an
 * effect on another participant.
 */
#include "client/whiteboard/Whiteboard.h"

#include "client/session/Session.h"
#include "client/whiteboard/IDraw.h"
#include "devserver/features/Slides.h"
#include "tests/support/classroom/Classroom.h"
#include "ui/session/UIMain.h"
#include "ui/toolkit/ScrollerUtil.h"
#include "ui/whiteboard/PageCanvas.h"
#include "ui/whiteboard/UITabNavigator.h"
#include "ui/whiteboard/UIWhiteBoard.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

namespace parlobox {
namespace {

using testing::IsEmpty;
using testing::SizeIs;

// The path of one page's picture on the server. The request filter and the counter both compare
// against it, so they agree on what counts as a request for page 1. Pages count from 1.
QString pagePath(int page) {
    return QString("/fserver/slides/%1_%2.png").arg(devserver::SLIDE_DECK).arg(page);
}

/// The lecture whose first board shows the deck, with whole windows.
class Whiteboards : public ClassroomTest {
protected:
    Whiteboards() {
        // Both settings come before the first join. A test that wants another room changes roomID
        // in its body, and the scale set here then stays with the slides room.
        classroom.roomID = devserver::SLIDES_ROOM;
        // At the deck's own size, which is larger than the board, so that there is something to scroll.
        classroom.server.room(classroom.roomID).record.set("wbScale", 1);
    }
    // The filter counts into this fixture, which goes before the classroom and its server.
    ~Whiteboards() override { classroom.server.service().http.setFilter({}); }

    // Joins with a window and returns once the slide's picture has loaded. It can't be used where
    // no picture is expected, such as a failing page or an empty board; those tests join directly.
    Participant& enter(const QString& account) {
        Participant& participant = classroom.join(account, {.withWindow = true});
        participant.window().resize(1280, 768);
        // The room is shown a moment after it has been built.
        classroom.advance(3s);
        // EXPECT and not ASSERT, since ASSERT returns from the function without a value and this
        // one must return a reference.
        EXPECT_TRUE(waitUntil([&] { return showsPage(participant); })) << account.toStdString();
        return participant;
    }

    // The current board must exist, as the pointer is dereferenced unchecked. A test that is
    // unsure asserts on tabs.current() first.
    static Board& boardOf(Participant& participant) { return *participant.whiteboard.tabs.current(); }

    // Made for polling: without a current board it answers false, so waitUntil can start before
    // the board is there.
    static bool showsPage(Participant& participant) {
        Board* board = participant.whiteboard.tabs.current();
        return board && !board->whiteBoardUtil.page.picture().isNull();
    }

    static PageCanvas& canvasOf(Participant& participant) {
        auto* canvas = participant.find<PageCanvas>("whiteBoardUtil");
        EXPECT_NE(canvas, nullptr);
        return *canvas;
    }

    /// `origin` is where the canvas lay on the screen when the hand set out, since a scroll moves it away.
    static void send(PageCanvas& canvas, QEvent::Type type, QPointF page, Qt::MouseButtons buttons,
                     std::optional<QPointF> origin = {}) {
        // The page point is turned into canvas pixels by the canvas itself, so callers give the
        // same page coordinates at any zoom. At scale 1.5 the page point (200, 120) becomes pixel
        // (300, 180).
        const QPointF at = canvas.pixelAt(page);
        const QPointF global = origin ? *origin + at : canvas.mapToGlobal(at);
        // Follows Qt's convention: a move names no button as its cause, while `buttons` holds
        // those still down after the event. Hence a release comes with LeftButton as cause and
        // NoButton as state.
        QMouseEvent event(type, at, canvas.mapTo(canvas.window(), at), global,
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
        QCoreApplication::sendEvent(&canvas, &event);
    }

    /// A drag by mouse through these points of the page.
    void draw(Participant& participant, std::initializer_list<QPointF> points) {
        PageCanvas& canvas = canvasOf(participant);
        // Taken once before the press. If it were asked anew for each move, a canvas that scrolls
        // under the drag would shift the global position too, and the hand would seem to travel a
        // different way.
        const QPointF origin = canvas.mapToGlobal(QPointF(0, 0));
        send(canvas, QEvent::MouseButtonPress, *points.begin(), Qt::LeftButton, origin);
        // The first point is sent again as a move, which adds no distance. The list must not be
        // empty, as its first and last points are dereferenced.
        for (const QPointF& point : points)
            send(canvas, QEvent::MouseMove, point, Qt::LeftButton, origin);
        send(canvas, QEvent::MouseButtonRelease, *std::prev(points.end()), Qt::NoButton, origin);
        // Lets the stroke reach the other participants, so a test can look at their boards right
        // after draw() returns.
        classroom.settle();
    }

    // Plays the server's message that this user has the microphone, which is what lets an attendee
    // draw. The user's record is read from the server's room, so the participant must have joined
    // already.
    void giveFloor(Participant& participant) {
        classroom.inject("onMicUpEvent",
                         {{"operatorType", "isServer"},
                          {"user", classroom.server.room(classroom.roomID).userRecord(participant.id())}});
    }

    /// The board as that participant sees it, in page coordinates.
    static QImage seen(Participant& participant) {
        // grab() renders the whole widget, including what is scrolled out of sight. A point at y
        // 1050 can thus be read although the window is only 768 high.
        PageCanvas& canvas = canvasOf(participant);
        return canvas.grab().toImage();
    }

    /// The image's pixel at a place given in the canvas's own units, whatever the screen's scale.
    static QRgb pixelOf(const QImage& image, QPointF place) {
        // On a screen with ratio 2 the grabbed image has twice the pixels each way, so place (200,
        // 120) is read at pixel (400, 240).
        return image.pixel((place * image.devicePixelRatio()).toPoint());
    }
    // A threshold and not plain black, so that a stroke's smoothed edge still counts. White is
    // compared exactly, because the rubber and the bare page must leave no tint.
    static bool isDark(const QImage& image, QPointF place) { return qGray(pixelOf(image, place)) < 90; }
    static bool isWhite(const QImage& image, QPointF place) { return pixelOf(image, place) == qRgb(255, 255, 255); }

    // Counts requests since the last countPageRequests(), the refused ones included.
    int pageRequests(int page) {
        int count = 0;
        for (const auto& entry : m_requests)
            count += entry == pagePath(page);
        return count;
    }

    // Starts the count anew and answers the first `failures` requests for page 1 with an error;
    // later ones and other pages go on to the server.
    void countPageRequests(int failures = 0) {
        m_requests.clear();
        classroom.server.service().http.setFilter(
            [this, failures](const devserver::Request& request, const devserver::Respond& respond) {
                if (!request.path.startsWith("/fserver/slides/"))
                    return false;
                // Recorded before the check below, so the count includes the current request. With
                // failures = 1 the first gives 1 > 1, false, and gets the 503; the second gives 2
                // > 1 and passes.
                m_requests.push_back(request.path);
                if (pageRequests(1) > failures || request.path != pagePath(1))
                    return false;
                respond(devserver::Response::error(503));
                // True tells the server that the filter has answered; false leaves the request to
                // the usual handling.
                return true;
            });
    }

    /// Every button of the area lies inside it and has the room it asks for, with the boxes open.
    void expectToolsFit(const QString& language) {
        // Fitted to the board, as the lecture shows its deck, the page's corner lies where the toolbar is.
        classroom.server.room(classroom.roomID).record.set("wbScale", -1);
        // Joined directly, because enter() has no way to pass the launch language.
        auto& host = classroom.join("host", {.launch = "lang=" + language, .withWindow = true});
        host.window().resize(1280, 768);
        classroom.advance(3s);
        ASSERT_TRUE(waitUntil([&] { return showsPage(host); }));
        host.click("btnToolBox");
        host.click("btn_wbRectangleShape");
        draw(host, {{700, 180}, {900, 300}});
        host.click("btn_wbPen");
        draw(host, {{120, 230}, {220, 280}, {320, 220}, {420, 270}});
        // The colour box is opened last, after the strokes, so it is still open when the buttons
        // are measured.
        host.click("btn_wbColor");
        host.screenshot("whiteboard-tools-" + language);

        const auto* area = host.find<QWidget>("uiTabNavigator");
        ASSERT_NE(area, nullptr);
        for (const QWidget* button : area->findChildren<QAbstractButton*>()) {
            // Buttons of closed boxes exist but have no place to check.
            if (!button->isVisible())
                continue;
            // The button may sit several widgets deep, so its corner is mapped to the area before
            // the rectangles are compared.
            const QRect placed(button->mapTo(area, QPoint(0, 0)), button->size());
            EXPECT_TRUE(area->rect().contains(placed)) << button->objectName().toStdString();
            EXPECT_GE(button->width(), button->sizeHint().width()) << button->objectName().toStdString();
            // Nothing lies over it, nor cuts it off.
            const QWidget* hit = area->childAt(placed.center());
            EXPECT_TRUE(hit == button || button->isAncestorOf(hit)) << button->objectName().toStdString();
        }
        // The page's top corner, where the deck has its number, is neither hidden nor taken by the toolbar.
        PageCanvas& canvas = canvasOf(host);
        // The four corners of a rectangle on the page. The hit must be the canvas itself, so a
        // tool or even a transparent container over it fails the check.
        for (const QPointF page : {QPointF(64, 20), QPointF(96, 20), QPointF(64, 76), QPointF(96, 76)}) {
            const QPoint at = canvas.mapTo(area, canvas.pixelAt(page).toPoint());
            EXPECT_EQ(area->childAt(at), &canvas) << page.x() << "," << page.y();
        }

        // One who may not draw keeps the zoom alone, whole.
        auto& ann = classroom.join("ann", {.launch = "lang=" + language, .withWindow = true});
        ann.window().resize(1280, 768);
        classroom.advance(3s);
        auto* actions = ann.find<QWidget>("btnActionBox");
        ASSERT_NE(actions, nullptr);
        const auto* annArea = ann.find<QWidget>("uiTabNavigator");
        // Probes two pixels inside the bottom right corner, the part that would be lost first if
        // the box were cut off. The centre alone would not show that.
        const QWidget* hit = annArea->childAt(actions->mapTo(annArea, actions->rect().bottomRight() - QPoint(2, 2)));
        EXPECT_TRUE(hit == actions || actions->isAncestorOf(hit));
    }

    // Slide paths in order of arrival, filled by the filter and emptied by countPageRequests().
    std::vector<QString> m_requests;
};

// Draws at scale 1.5 and looks at scale 1. The zoom buttons change the host's own view only, so
// the two canvases differ in size while the strokes must share page coordinates.
TEST_F(Whiteboards, ShapesDrawnByMouseAtOneZoomLieAtTheSamePlaceOfThePageForEveryone) {
    auto& host = enter("host");
    auto& ann = enter("ann");
    host.click("btnActionBox");
    host.click("btnZoomIn");
    ASSERT_EQ(boardOf(host).whiteBoardUtil.scale(), 1.5);
    ASSERT_EQ(boardOf(ann).whiteBoardUtil.scale(), 1);

    host.click("btnToolBox");
    host.click("btn_wbLine");
    host.click("btn_wbThickness");
    host.click("thickness_4");
    draw(host, {{100, 120}, {300, 120}});
    host.click("btn_wbArrow");
    draw(host, {{100, 200}, {300, 200}});
    host.click("btn_wbRectangleShape");
    draw(host, {{700, 180}, {900, 300}});
    host.click("btn_wbEllipse");
    draw(host, {{700, 400}, {900, 520}});
    host.click("btn_wbPen");
    draw(host, {{100, 660}, {200, 700}, {300, 660}});
    // The rubber paints the page white across the chart's grey panel.
    host.click("btnActionBox");
    host.click("btn_wbRubber");
    draw(host, {{200, 180}, {400, 180}});
    host.screenshot("whiteboard-host-en");

    struct Sample {
        const char* what;
        QPointF page;
        bool (*expected)(const QImage&, QPointF);
    };
    // Points are on the outlines: (200, 120) is the middle of the line, (700, 460) the ellipse's
    // leftmost point at half its height, (150, 680) halfway along the pen's first leg. The point
    // 12 below the line must stay white, which bounds the stroke's thickness.
    const Sample samples[] = {{"line", {200, 120}, isDark},          {"beside the line", {200, 132}, isWhite},
                              {"arrow's shaft", {200, 200}, isDark}, {"arrow's head", {297, 200}, isDark},
                              {"rectangle", {800, 180}, isDark},     {"rectangle's side", {700, 240}, isDark},
                              {"ellipse", {700, 460}, isDark},       {"ellipse's top", {800, 400}, isDark},
                              {"pen", {150, 680}, isDark},           {"pen's turn", {200, 700}, isDark},
                              {"rubber", {300, 180}, isWhite}};
    const QImage atHost = seen(host);
    const QImage atAnn = seen(ann);
    for (const Sample& sample : samples) {
        EXPECT_TRUE(sample.expected(atAnn, sample.page)) << sample.what;
        // The host's image is at 1.5, so the rectangle's side at (700, 240) is looked up at (1050,
        // 360).
        EXPECT_TRUE(sample.expected(atHost, sample.page * 1.5)) << sample.what;
    }
    // Lies 60 below the rubber's path and must keep the slide's grey. Otherwise the white at (300,
    // 180) could come from a page that was never painted.
    EXPECT_FALSE(isWhite(atAnn, {300, 240})) << "the page under the rubber's path";
    EXPECT_THAT(boardOf(ann).whiteBoardUtil.drawing.entries(),
                SizeIs(boardOf(host).whiteBoardUtil.drawing.entries().size()));
}

// The line is gone from both the list of entries and the painted image, and someone who enters
// later gets page 2 with no drawings.
TEST_F(Whiteboards, APageTurnClearsTheDrawingsEverywhereAndALateComerGetsThePage) {
    auto& host = enter("host");
    auto& ann = enter("ann");
    // Chosen on the toolbar object and not by clicks, as the boxes don't matter to this test.
    host.whiteboard.toolbar.selectTool(tool::LINE);
    draw(host, {{100, 120}, {300, 120}});
    ASSERT_THAT(boardOf(ann).whiteBoardUtil.drawing.entries(), SizeIs(1));

    host.click("btnDown");
    classroom.settle();
    // Waits for the pictures, since the page number changes before the new slide has loaded.
    ASSERT_TRUE(waitUntil([&] { return showsPage(ann) && showsPage(host); }));

    for (Participant* participant : {&host, &ann}) {
        EXPECT_EQ(boardOf(*participant).fileData()->currentCount, 2);
        EXPECT_THAT(boardOf(*participant).whiteBoardUtil.drawing.entries(), IsEmpty());
        EXPECT_FALSE(isDark(seen(*participant), canvasOf(*participant).pixelAt({200, 120})));
    }
    auto& bob = enter("bob");
    EXPECT_EQ(boardOf(bob).fileData()->currentCount, 2);
    EXPECT_EQ(bob.whiteboard.pages.currentSOFile()->fileName, "Welcome.pdf");
    EXPECT_THAT(boardOf(bob).whiteBoardUtil.drawing.entries(), IsEmpty());
}

// btnUp on page 1 has nowhere to go, yet it starts the same hold as a real turn, so the btnDown
// right after it is ignored.
TEST_F(Whiteboards, ATapOnTheFirstPageHoldsBothPageButtonsBackForAMoment) {
    auto& host = enter("host");
    auto& ann = enter("ann");
    const auto pageOf = [](Participant& participant) { return boardOf(participant).fileData()->currentCount; };
    ASSERT_EQ(pageOf(host), 1);

    host.click("btnUp");
    host.click("btnDown");
    classroom.settle();
    EXPECT_EQ(pageOf(host), 1);
    EXPECT_EQ(pageOf(ann), 1);

    // The two waits bracket the hold. After 1500 ms a tap counts again and turns to page 2; the
    // next tap comes only 1 s later and is dropped, so the result is 2 and not 3.
    classroom.advance(1500ms);
    host.click("btnDown");
    classroom.advance(1s);
    host.click("btnDown");
    classroom.settle();
    EXPECT_EQ(pageOf(host), 2);
    EXPECT_EQ(pageOf(ann), 2);
}

// Each visible scroll bar takes room from the view, so the end lies further than the page size
// alone suggests. Both must be visible for the case to mean anything.
TEST_F(Whiteboards, AMirroredScrollToTheSendersEndReachesTheEndPastBothScrollBars) {
    auto& ann = enter("ann");
    auto* view = ann.find<UIWhiteBoard>();
    ASSERT_NE(view, nullptr);
    QScrollBar* horizontal = view->scroller()->horizontalScrollBar();
    QScrollBar* vertical = view->scroller()->verticalScrollBar();
    ASSERT_TRUE(horizontal->isVisible() && vertical->isVisible());
    const auto mirror = [&](const char* operateCode, const Object& operation) {
        classroom.inject("synchOperateEvent",
                         {{"operateUserID", "elsewhere"}, {"operateCode", operateCode}, {"operateObj", operation}});
        // Lets Qt deliver posted events, so the bars' values and ranges are up to date when read.
        QCoreApplication::processEvents();
    };

    // A position equal to its maximum means the sender's end: 700 of 700. The receiver's range
    // differs, so it must land on its own maximum and not on 700.
    mirror("wbVerticalScrollPosition", {{"wbVY", 700}, {"wbMaxY", 700}});
    mirror("wbHorizontalScrollPosition", {{"wbHX", 900}, {"wbMaxX", 900}});
    // Without a range above zero the next check would hold trivially as 0 == 0.
    EXPECT_GT(vertical->maximum(), 0);
    EXPECT_EQ(vertical->value(), vertical->maximum());
    EXPECT_EQ(horizontal->value(), horizontal->maximum());

    // The user's own way to the end goes as far.
    vertical->triggerAction(QAbstractSlider::SliderToMinimum);
    // The step to the minimum before this one makes the bar really travel, instead of staying
    // where the mirrored scroll left it.
    vertical->triggerAction(QAbstractSlider::SliderToMaximum);
    QCoreApplication::processEvents();
    EXPECT_EQ(vertical->value(), vertical->maximum());
}

TEST_F(Whiteboards, APageThatFailsIsTriedOnceMoreAndThenOnRequest) {
    // One failure: the first request gets the 503 and the automatic retry succeeds, two requests
    // in all.
    countPageRequests(1);
    auto& ann = enter("ann");
    EXPECT_EQ(pageRequests(1), 2);

    // Two failures use up the automatic retry as well. The count is cleared, and the page that ann
    // already shows is not asked for again.
    countPageRequests(2);
    auto& bob = classroom.join("bob", {.withWindow = true});
    classroom.advance(3s);
    ASSERT_TRUE(waitUntil([&] { return boardOf(bob).whiteBoardUtil.page.errorImageFlag(); }));
    classroom.settle();
    // Still 2 after settling, so there is no third attempt until the user asks.
    EXPECT_EQ(pageRequests(1), 2);
    EXPECT_NE(bob.find<QWidget>("btnReload"), nullptr);
    bob.screenshot("whiteboard-failed-en");

    // The third request is past the two failures, so it gets the picture.
    bob.click("btnReload");
    ASSERT_TRUE(waitUntil([&] { return showsPage(bob); }));
    EXPECT_EQ(pageRequests(1), 3);
    EXPECT_TRUE(showsPage(ann));
}

TEST_F(Whiteboards, AnAttendeeDrawsOnlyWhileHeHasTheFloor) {
    auto& host = enter("host");
    auto& ann = enter("ann");
    EXPECT_EQ(ann.find<QWidget>("btnToolBox"), nullptr);
    // Setting the tool directly passes by the missing toolbar and shows that the drawing itself is
    // refused, not just the buttons hidden.
    ann.whiteboard.toolbar.selectTool(tool::PEN);
    draw(ann, {{100, 660}, {200, 700}});
    EXPECT_EQ(boardOf(host).whiteBoardUtil.drawing.shapeCount(), 0);
    EXPECT_EQ(boardOf(ann).whiteBoardUtil.drawing.shapeCount(), 0);

    giveFloor(ann);
    ASSERT_NE(ann.find<QWidget>("btnToolBox"), nullptr);
    ann.click("btnToolBox");
    // The pen was chosen before, with its box open: the first tap closes it, the second opens it again.
    ann.click("btn_wbPen");
    ann.click("btn_wbPen");
    ASSERT_NE(ann.find<QWidget>("propertyBox"), nullptr);
    draw(ann, {{100, 660}, {200, 700}});
    EXPECT_EQ(boardOf(host).whiteBoardUtil.drawing.shapeCount(), 1);

    // Taking the floor away must close the open boxes too, and the pen that is still chosen must
    // no longer draw: the count stays at 1.
    classroom.inject("onMicDownEvent", {{"operatorType", "isServer"}, {"userID", ann.id()}});
    for (const char* name : {"btnToolBox", "btn_wbPen", "propertyBox"})
        EXPECT_EQ(ann.find<QWidget>(name), nullptr) << name;
    draw(ann, {{300, 660}, {400, 700}});
    EXPECT_EQ(boardOf(host).whiteBoardUtil.drawing.shapeCount(), 1);
}

// An attendee with the floor can turn pages and clear the board, and the effect is checked on host
// and bob, who did neither.
TEST_F(Whiteboards, TheSpeakerTurnsThePageAndClearsTheBoardForEveryone) {
    auto& host = enter("host");
    auto& ann = enter("ann");
    auto& bob = enter("bob");
    giveFloor(ann);
    ann.whiteboard.toolbar.selectTool(tool::LINE);
    draw(ann, {{100, 120}, {300, 120}});
    ASSERT_EQ(boardOf(bob).whiteBoardUtil.drawing.shapeCount(), 1);

    ann.click("btnDown");
    classroom.settle();
    ASSERT_TRUE(waitUntil([&] { return showsPage(host) && showsPage(bob); }));
    for (Participant* other : {&host, &bob}) {
        EXPECT_EQ(boardOf(*other).fileData()->currentCount, 2);
        EXPECT_EQ(boardOf(*other).whiteBoardUtil.drawing.shapeCount(), 0);
    }

    // Puts a new shape on page 2, since the page turn removed the first and the clearing needs
    // something to remove.
    draw(ann, {{100, 120}, {300, 120}});
    ann.click("btnActionBox");
    ann.click("btnClear");
    ASSERT_FALSE(ann.alerts.empty());
    // Clearing asks first; nothing is sent until the question is answered with yes.
    ann.alerts.back().yesResult();
    classroom.settle();
    for (Participant* other : {&host, &bob}) {
        // Clearing takes away the document as well as the strokes, so there is no file on the
        // board afterwards.
        EXPECT_EQ(boardOf(*other).fileData(), nullptr);
        EXPECT_EQ(boardOf(*other).whiteBoardUtil.drawing.shapeCount(), 0);
    }
    // Joins without a window: her board's state is enough to show that the server keeps the
    // cleared board for late comers.
    auto& carol = classroom.join("carol");
    classroom.settle();
    ASSERT_NE(carol.whiteboard.tabs.current(), nullptr);
    EXPECT_EQ(carol.whiteboard.tabs.current()->fileData(), nullptr);
}

TEST_F(Whiteboards, TheOthersPointerMarksThePointOfThePageWhereverOneHasScrolled) {
    auto& host = enter("host");
    auto& ann = enter("ann");
    WhiteBoardUtil& annCanvas = boardOf(ann).whiteBoardUtil;
    annCanvas.scrollTo({100, 60});
    QCoreApplication::processEvents();
    ASSERT_EQ(annCanvas.scrollPosition(), QPointF(100, 60));

    host.whiteboard.toolbar.selectTool(tool::POINTER);
    // A move with no button down, as the pointer follows the bare mouse.
    send(canvasOf(host), QEvent::MouseMove, {400, 300}, Qt::NoButton);
    classroom.settle();

    auto* pointer = ann.find<QWidget>("wbPointer");
    ASSERT_NE(pointer, nullptr);
    // At scale 1 the page point (400, 300) less the scroll (100, 60) gives (300, 240).
    EXPECT_EQ(pointer->pos(), QPoint(300, 240));
    // Checks the same place by the canvas's own mapping, so the pointer and the page can't drift
    // apart.
    EXPECT_EQ(canvasOf(ann).mapTo(ann.find<UIWhiteBoard>(), canvasOf(ann).pixelAt({400, 300})).toPoint(),
              pointer->pos());
    EXPECT_EQ(annCanvas.drawing.shapeCount(), 0);
}

// The same drag means two things: a stroke for the host, who holds the pen, and a scroll for ann,
// who may not draw.
TEST_F(Whiteboards, ADragScrollsThePageForThoseWhoDoNotDrawAndNeverForThoseWhoDo) {
    auto& host = enter("host");
    auto& ann = enter("ann");
    host.whiteboard.toolbar.selectTool(tool::PEN);
    for (Participant* participant : {&host, &ann})
        draw(*participant, {{600, 400}, {550, 370}, {500, 340}});

    EXPECT_EQ(boardOf(host).whiteBoardUtil.scrollPosition(), QPointF(0, 0));
    // The hand goes from (600, 400) to (500, 340), so the view moves by (100, 60). This relies on
    // draw() keeping the global origin fixed while the canvas moves.
    EXPECT_EQ(boardOf(ann).whiteBoardUtil.scrollPosition(), QPointF(100, 60));
    EXPECT_EQ(boardOf(ann).whiteBoardUtil.drawing.shapeCount(), 1) << "the host's stroke";

    // What a user without the floor keeps.
    for (const char* name : {"btnToolBox", "btnUp", "btnDown", "btnClear", "btn_wbRubber"})
        EXPECT_EQ(ann.find<QWidget>(name), nullptr) << name;
    ann.click("btnActionBox");
    for (const char* name : {"btnZoomIn", "btnActualSize", "btnZoomOut", "btnFullScreen"})
        EXPECT_NE(ann.find<QWidget>(name), nullptr) << name;
}

TEST_F(Whiteboards, SomeoneWhoEnteredDuringPlaybackGetsAFullScreenWhiteboard) {
    // Set before the join, so that ann enters with the player in front and the whiteboard is first
    // shown later, by the menu.
    classroom.server.room(classroom.roomID).record.set("currentNavigator", "selectPlayer");
    auto& ann = classroom.join("ann", {.withWindow = true});
    ann.window().resize(1280, 768);
    classroom.advance(3s);
    ASSERT_EQ(ann.model().view.panel(), Panel::Player);

    ann.session.appMenu.showWhiteBoard();
    ann.click("btnFullScreen");
    QCoreApplication::processEvents();
    auto* area = ann.find<QWidget>("uiTabNavigator");
    ASSERT_NE(area, nullptr);
    // The full width of the window: nothing is left beside the board, and the room's name is gone.
    EXPECT_EQ(area->width(), 1280);
    EXPECT_EQ(ann.find<QWidget>("roomName"), nullptr);
    ann.screenshot("whiteboard-fullscreen-en");
}

// Run once per language, as the labels' widths decide whether the buttons fit.
TEST_F(Whiteboards, TheToolsFitTheAreaInEnglish) {
    expectToolsFit("en_US");
}

TEST_F(Whiteboards, TheToolsFitTheAreaInChinese) {
    expectToolsFit("zh_CN");
}

TEST_F(Whiteboards, ABoardWithoutADocumentSaysSoUntilSomethingIsDrawn) {
    // Changed before the join, so the slides room and the scale set for it play no part here.
    classroom.roomID = "101";
    auto& host = classroom.join("host", {.withWindow = true});
    host.window().resize(1280, 768);
    classroom.advance(3s);
    host.screenshot("whiteboard-empty-en");
    ASSERT_NE(host.find<QWidget>("wbStatus"), nullptr);
    // An empty board is no failure, so it offers nothing to reload.
    EXPECT_EQ(host.find<QWidget>("btnReload"), nullptr);

    host.whiteboard.toolbar.selectTool(tool::LINE);
    draw(host, {{100, 120}, {300, 120}});
    EXPECT_EQ(host.find<QWidget>("wbStatus"), nullptr);
}

TEST_F(Whiteboards, TheMenusTurnToAPageAndZoomTheRoom) {
    auto& host = enter("host");
    auto& ann = enter("ann");
    auto* area = host.find<UITabNavigator>("uiTabNavigator");
    ASSERT_NE(area, nullptr);
    // Clicks the first visible button with exactly this text. The text is searched in the whole
    // window, and a missing row is reported as a failure instead of passing silently.
    const auto pick = [&](const QString& text) {
        for (QAbstractButton* row : host.window().findChildren<QAbstractButton*>())
            if (row->isVisible() && row->text() == text)
                return QTest::mouseClick(row, Qt::LeftButton);
        ADD_FAILURE() << "no row " << text.toStdString();
    };

    area->showWBPageMenu(host.find<QWidget>("btnFullScreen"));
    auto* pageMenu = host.find<QWidget>("uiWBPageMenu");
    ASSERT_NE(pageMenu, nullptr);
    // One row for each page of the deck.
    EXPECT_EQ(pageMenu->findChildren<QAbstractButton*>().size(), devserver::SLIDE_COUNT);
    pick("3");
    classroom.settle();
    EXPECT_EQ(host.find<QWidget>("uiWBPageMenu"), nullptr);
    EXPECT_EQ(boardOf(ann).fileData()->currentCount, 3);

    area->showWBScaleMenu(host.find<QWidget>("btnFullScreen"));
    pick(host.text("Public_Scale") + ":150%");
    classroom.settle();
    // Unlike the zoom buttons, this menu changes the scale of the room, so ann's board follows to
    // 1.5 as well.
    EXPECT_EQ(ann.model().room().wbScale(), 1.5);
    EXPECT_EQ(boardOf(ann).whiteBoardUtil.scale(), 1.5);
}

TEST_F(Whiteboards, TheAreaShowsTheTabsThatTheRoomHas) {
    auto& ann = enter("ann");
    const auto shownBoard = [&] {
        auto* view = ann.find<UIWhiteBoard>();
        // An empty id when no board is shown, so a comparison fails instead of dereferencing null.
        return view ? view->board().wbID : QString();
    };
    classroom.inject("addTabEvent", {{"wbCurrentTab", 0}});
    classroom.inject("addTabEvent", {{"wbCurrentTab", 1}});
    EXPECT_EQ(shownBoard(), "2");
    EXPECT_NE(ann.find<QWidget>("tab1"), nullptr);
    // Called for the check inside it: the added board has a canvas although it has no slide.
    canvasOf(ann);

    // Removes the middle of three tabs. The board on view is another one and must stay, though its
    // position has changed.
    classroom.inject("deleteTabEvent", {{"wbCurrentTab", 1}});
    EXPECT_EQ(shownBoard(), "2");
    EXPECT_EQ(ann.find<QWidget>("tab1"), nullptr);
    EXPECT_NE(ann.find<QWidget>("tab2"), nullptr);

    classroom.inject("selectTabEvent", {{"wbCurrentTab", 0}});
    EXPECT_EQ(shownBoard(), "0");
    // The first board still has its deck after being out of sight.
    EXPECT_TRUE(waitUntil([&] { return showsPage(ann); }));
}

TEST_F(Whiteboards, DrawingWorksAgainAfterAReconnection) {
    auto& host = enter("host");
    auto& ann = enter("ann");
    classroom.server.dropChat(host.id());
    // Long enough for the client to notice the lost chat connection and build it up again, which
    // the next check confirms before anything is drawn.
    classroom.advance(12s);
    ASSERT_TRUE(host.model().connections.chatConnectOK());
    ASSERT_TRUE(waitUntil([&] { return showsPage(host); }));

    host.whiteboard.toolbar.selectTool(tool::LINE);
    draw(host, {{100, 120}, {300, 120}});
    EXPECT_THAT(boardOf(ann).whiteBoardUtil.drawing.entries(), SizeIs(1));
    // Ann's board is at scale 1, so the page point can be used directly as a place in the image.
    EXPECT_TRUE(isDark(seen(ann), {200, 120}));
}

} // namespace
} // namespace parlobox
