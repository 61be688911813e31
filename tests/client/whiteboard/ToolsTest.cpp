/*
 * Works the whiteboard's drawing tools and toolbar as a user would and checks the marks and
 * settings they leave behind. A tool is made by name for one canvas and then fed a press, moves
 * and a release; the result is read back from the canvas's drawing, which keeps finished entries,
 * the preview and open text areas apart. The tools of a test draw on that same canvas, so shapes
 * pile up until it is started afresh. The toolbar tests run on the same core, whose stores carry
 * picked settings from one toolbar to the next.
 */
#include "client/core/Core.h"
#include "client/whiteboard/IDraw.h"
#include "client/whiteboard/PageStore.h"
#include "client/whiteboard/Toolbar.h"
#include "client/whiteboard/WhiteBoardUtil.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Testing.h"

#include <QTemporaryDir>

#include <cmath>

namespace parlobox {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// One canvas, with the drawing tools of the own user and of another.
class Tools : public testing::Test {
protected:
    Tools() { canvas.setWhiteBoardSize({1000, 700}); }

    std::unique_ptr<IDraw> make(const char* name, IDraw::Hand hand = IDraw::Hand::Own) {
        return IDraw::create(name, canvas, hand);
    }

    // Plays a whole gesture with two moves, the first to the midpoint: from (10, 10) to (90, 90)
    // it passes (50, 50). The style goes with the moves and the release, since a press carries
    // none.
    void drag(IDraw& draw, QPointF from, QPointF to, const Style& style = STYLE) {
        draw.onDrawDown(from);
        draw.onDrawMove((from + to) / 2, style);
        draw.onDrawMove(to, style);
        draw.onDrawUp(to, style);
    }

    /// The corners of the shapes, in the order of drawing.
    std::vector<QRectF> shapes() const {
        std::vector<QRectF> found;
        for (const Drawing::Entry& entry : canvas.drawing.entries())
            found.push_back(entry.mark.bounds());
        return found;
    }

    static constexpr Style STYLE{2, 0xFF000000, 0x80EAEAEA};

    // Members are built from top to bottom, and the later ones take the earlier: the core needs
    // the clock, the random source and the folder, and the canvas needs the core's model and the
    // pages. Another order would hand out objects that do not exist yet.
    ManualClock clock;
    Random random{1};
    QTemporaryDir stores;
    Core core{clock, clock, random, stores.path()};
    PageStore pages{core.http};
    WhiteBoardUtil canvas{core.model, pages};
};

TEST_F(Tools, TheArrowHeadIsANotchedDartAtTheEndPoint) {
    struct Case {
        QPointF from, to;
        QList<QPointF> head; ///< Tip, wing, notch, wing.
    };
    // In the first row the arrow points right, so the wings lie 8 back from the tip and 4 to
    // either side, and the notch 5 back on the shaft. The second row is that dart turned a
    // quarter, with the wings in the same turning order.
    const Case cases[] = {{{0, 0}, {100, 0}, {{100, 0}, {92, -4}, {95, 0}, {92, 4}}},
                          {{0, 0}, {0, 100}, {{0, 100}, {4, 92}, {0, 95}, {-4, 92}}},
                          {{50, 50}, {10, 20}, {{10, 20}, {12, 27}, {13, 23}, {17, 21}}}};
    for (const Case& test : cases) {
        const Mark arrow{Mark::Kind::Arrow, test.from, test.to, Style::of(1, 1, 0, 0, 1)};
        EXPECT_EQ(arrow.arrowHead(), QPolygonF(test.head)) << test.to.x() << "," << test.to.y();
    }
}

TEST_F(Tools, ABoxIsSpannedByItsTwoPointsWhateverTheDirection) {
    for (const char* name : {tool::LINE, tool::ARROW, tool::RECTANGLE, tool::ELLIPSE}) {
        canvas.initWB();
        drag(*make(name), {100, 100}, {40, 60});
        ASSERT_EQ(canvas.drawing.shapeCount(), 1) << name;
        if (name != std::string_view(tool::ARROW)) {
            EXPECT_EQ(shapes().front(), QRectF(QPointF(40, 60), QPointF(100, 100))) << name;
        }
    }
}

TEST_F(Tools, OnlyTheOwnUserSeesABoxGrowAndEveryoneSeesItReleased) {
    const auto own = make(tool::RECTANGLE);
    own->onDrawDown({10, 10});
    own->onDrawMove({50, 40}, STYLE);
    ASSERT_TRUE(canvas.drawing.preview());
    EXPECT_EQ(canvas.drawing.preview()->bounds(), QRectF(10, 10, 40, 30));
    // The release point counts, not the last move: the box ends at (60, 50), which makes it 50 by
    // 40 in the list below.
    own->onDrawUp({60, 50}, STYLE);
    EXPECT_FALSE(canvas.drawing.preview());

    const auto other = make(tool::RECTANGLE, IDraw::Hand::Other);
    other->onDrawDown({100, 100});
    other->onDrawMove({150, 150}, STYLE);
    // The other hand's move leaves no preview and adds no shape; the one counted is the own
    // user's.
    EXPECT_FALSE(canvas.drawing.preview());
    EXPECT_EQ(canvas.drawing.shapeCount(), 1);
    other->onDrawUp({150, 150}, STYLE);
    EXPECT_THAT(shapes(), ElementsAre(QRectF(10, 10, 50, 40), QRectF(100, 100, 50, 50)));

    // A release without a press starts where the last one ended.
    other->onDrawUp({200, 180}, STYLE);
    EXPECT_EQ(shapes().back(), QRectF(QPointF(150, 150), QPointF(200, 180)));
}

TEST_F(Tools, TheEraserTakesWhatLiesWhollyInsideItsBoxEitherWay) {
    for (const auto& [from, to] : {std::pair<QPointF, QPointF>{{0, 0}, {100, 100}}, {{100, 100}, {0, 0}}}) {
        canvas.initWB();
        const auto line = make(tool::LINE);
        drag(*line, {10, 10}, {90, 90});  // inside
        drag(*line, {0, 50}, {100, 50});  // on the edges, so inside
        drag(*line, {50, 50}, {150, 50}); // sticks out
        drag(*make(tool::ERASER), from, to);
        EXPECT_THAT(shapes(), ElementsAre(QRectF(50, 50, 100, 0)));
        EXPECT_FALSE(canvas.drawing.preview());
    }
}

TEST_F(Tools, APenStrokeIsOneShapeAndTheRubberPaintsWhite) {
    const auto pen = make(tool::PEN);
    pen->onDrawDown({10, 10});
    pen->onDrawUp({10, 10}, STYLE);
    EXPECT_EQ(canvas.drawing.shapeCount(), 0) << "a press and a release add nothing";

    // Moves that come without a press draw nothing.
    pen->onDrawMove({40, 40}, STYLE);
    EXPECT_EQ(canvas.drawing.shapeCount(), 0);
    drag(*pen, {10, 10}, {30, 30});
    drag(*pen, {200, 10}, {230, 30});
    // Each drag makes two moves, so a count of 2 shows that the pieces of a stroke count together.
    EXPECT_EQ(canvas.drawing.shapeCount(), 2);
    drag(*make(tool::ERASER), {0, 0}, {100, 100});
    EXPECT_EQ(canvas.drawing.shapeCount(), 1) << "a stroke goes as a whole";

    canvas.initWB();
    drag(*make(tool::RUBBER), {10, 10}, {30, 30}, Style::of(3, 0.2, 0xFF0000, 0, 1));
    ASSERT_FALSE(canvas.drawing.entries().empty());
    // The style handed in, with its 3, 0.2 and 0xFF0000, leaves no trace in the mark: the rubber
    // sets its own.
    EXPECT_EQ(canvas.drawing.entries().front().mark.style, Style::of(8, 1, 0xFFFFFF, 0, 0));
}

TEST_F(Tools, TypedTextBecomesARedLabelAtTheFirstPressOnlyForTheOwnUser) {
    const auto text = make(tool::FONT);
    text->onDrawDown({40, 30});
    ASSERT_EQ(canvas.drawing.textAreas().size(), 1);
    // The reference leads into the drawing's list, which the next press empties. The text has to
    // be typed before that press, and area must not be read after it.
    TextArea& area = *canvas.drawing.textAreas().front();
    EXPECT_EQ(area.bounds, QRectF(40, 30, 180, 80));
    area.text = "x = 2";
    text->onDrawDown({300, 300});
    EXPECT_THAT(canvas.drawing.textAreas(), IsEmpty());
    ASSERT_EQ(canvas.drawing.entries().size(), 1);
    const Mark& label = canvas.drawing.entries().front().mark;
    EXPECT_EQ(label.kind, Mark::Kind::Label);
    EXPECT_EQ(label.text, "x = 2");
    EXPECT_EQ(label.from, QPointF(40, 30));
    EXPECT_EQ(label.style.line, 0xFFFF0000);

    text->onDrawDown({50, 50});
    text->onDrawDown({60, 60});
    EXPECT_EQ(canvas.drawing.entries().size(), 1) << "an empty area adds no label";

    make(tool::FONT, IDraw::Hand::Other)->onDrawDown({70, 70});
    EXPECT_THAT(canvas.drawing.textAreas(), IsEmpty());
}

TEST_F(Tools, AZoomThatWouldShowNothingIsActualSize) {
    // The two named constants go the way of 0 and NaN here: setZoom gives all four a scale of 1.
    for (const double zoom : {0.0, std::nan(""), FIT_WIDTH, FIT_PAGE}) {
        canvas.setZoom(zoom);
        EXPECT_EQ(canvas.scale(), 1) << zoom;
    }
    canvas.setZoom(2);
    EXPECT_EQ(canvas.scale(), 2);
    EXPECT_EQ(canvas.size(), QSize(2000, 1400));

    // After this a zoom of 1 gives 1.5, so the scale depends on the size told to the metrics as
    // well as on the zoom.
    core.model.metrics.onresizeHandler(3600, 2160);
    canvas.setZoom(1);
    EXPECT_EQ(canvas.scale(), 1.5);
}

TEST_F(Tools, TheFollowingPagesOfAConvertedDocumentAreFetchedAhead) {
    const QString doc = "http://files.example/fserver/uploads/talk";
    struct Case {
        QString shown;
        int count;
        int bufferPage;
        QStringList ahead;
    };
    // With bufferPage 0 the rest of the document is fetched, so page 3 of 5 brings 4 and 5; with 1
    // only page 4 follows. Nothing follows the last page, page number 0, a single page, another
    // suffix or an empty address.
    const Case cases[] = {
        {doc + "_3.png", 5, 0, {doc + "_4.png", doc + "_5.png"}},
        {doc + "_3.png", 5, 1, {doc + "_4.png"}},
        {doc + "_5.png", 5, 0, {}},
        {doc + "_0.png", 5, 0, {}},
        // The suffix passes in capitals, but then the number does not read.
        {doc + "_3.PNG", 5, 0, {}},
        {doc + "_1.png", 1, 0, {}},
        {doc + "_3.jpg", 5, 0, {}},
        {"", 5, 0, {}},
    };
    for (const Case& entry : cases) {
        pages.bufferPage = entry.bufferPage;
        EXPECT_EQ(pages.pagesAfter(entry.shown, entry.count, core.model.config.converType), entry.ahead)
            << entry.shown.toStdString() << " of " << entry.count << ", " << entry.bufferPage << " ahead";
    }
}

class ToolSettings : public Tools {
protected:
    Toolbar toolbar{core.stores, core.lang};
    BaseModelLocator& settings = toolbar.settings;
};

TEST_F(ToolSettings, AFirstRunTakesItsDefaultsFromTheLanguage) {
    // The texts have to be added before getWBLSO, which reads the defaults. Just the thickness and
    // the opacity are given; the other settings show what holds without a text.
    ASSERT_TRUE(core.lang.addLang(R"(<lang><node key="WBMarkerShapeFactory_ShapeLineThickness" value="3"/>
                                      <node key="WBMarkerShapeFactory_ShapeAlpha" value="0.4"/></lang>)"));
    settings.getWBLSO();
    EXPECT_EQ(settings.wbLineSize(), 3);
    EXPECT_EQ(settings.wbFillAlpha(), 0.4);
    EXPECT_EQ(settings.wbLineAlpha(), 1);
    EXPECT_EQ(settings.wbFillColor(), 0xEAEAEA);
    EXPECT_EQ(settings.wbSimpleShapeLineThickness(), 2);
    EXPECT_EQ(settings.wbSimpleShapeAlpha(), 1);
    EXPECT_EQ(settings.wbRubberSize(), 5);
}

TEST_F(ToolSettings, APickIsStoredWithTheSettingsTypeAndOutlastsTheRun) {
    settings.setWBLSO("wbLineColor", 0xFF0000);
    EXPECT_EQ(settings.wbLineColor(), 0) << "nothing is kept before the record exists";

    settings.getWBLSO();
    // Handed over as text, yet stored as a number, because the setting is one; the record is
    // checked for that at the end.
    settings.setWBLSO("wbLineAlpha", "0.5");
    settings.setWBLSO("wbTextAlign", "center");
    settings.setWBLSO("wbLineColor", 0xFF0000);
    settings.setWBLSO("wbNoSuchSetting", 7);
    EXPECT_EQ(settings.wbLineAlpha(), 0.5);
    EXPECT_EQ(settings.wbTextAlign(), "center");

    // A second toolbar on the same stores stands for the next start of the program: the picks it
    // shows can only come from the stored record.
    Toolbar nextRun{core.stores, core.lang};
    nextRun.settings.getWBLSO();
    EXPECT_EQ(nextRun.settings.wbLineAlpha(), 0.5);
    EXPECT_EQ(nextRun.settings.wbLineColor(), 0xFF0000);
    EXPECT_EQ(nextRun.settings.wbTextAlign(), "center");
    const auto record = core.stores.getLocalShareObj("wbLSO1607_");
    ASSERT_TRUE(record);
    EXPECT_TRUE((*record)["wbLineAlpha"].isNumber());
    EXPECT_FALSE(record->contains("wbNoSuchSetting"));
}

TEST_F(ToolSettings, AToolWithPropertiesOpensTheirBoxAndTogglesItWhenChosenAgain) {
    toolbar.selectTool(tool::PEN);
    EXPECT_EQ(toolbar.wbSelectTool(), tool::PEN);
    EXPECT_TRUE(toolbar.wbShowToolPropertyFlag());
    toolbar.selectTool(tool::PEN);
    EXPECT_FALSE(toolbar.wbShowToolPropertyFlag());
    toolbar.selectTool(tool::ARROW);
    EXPECT_TRUE(toolbar.wbShowToolPropertyFlag());
    // These leave the flag as it was, here still open from the arrow.
    for (const char* plain : {tool::CURSOR, tool::RUBBER, tool::POINTER, tool::ERASER}) {
        toolbar.selectTool(plain);
        EXPECT_TRUE(toolbar.wbShowToolPropertyFlag()) << plain;
    }

    // A change of tab chooses the tool once more.
    toolbar.selectTool(tool::PEN);
    // The pen's box was opened by the choice just before, so choosing the pen again closes it. The
    // rubber below then leaves the flag closed.
    toolbar.wbInitTool();
    EXPECT_FALSE(toolbar.wbShowToolPropertyFlag());
    toolbar.selectTool(tool::RUBBER);
    toolbar.wbInitTool();
    EXPECT_FALSE(toolbar.wbShowToolPropertyFlag());
    EXPECT_EQ(toolbar.wbSelectTool(), tool::RUBBER);
}

TEST_F(ToolSettings, AColourOrThicknessClosesThePickerAndAnOpacityDoesNot) {
    settings.getWBLSO();
    toolbar.selectTool(tool::PEN);
    toolbar.togglePicker(picker::LINE_COLOR);
    toolbar.setLineColorAlpha(0.5);
    EXPECT_EQ(settings.wbLineAlpha(), 0.5);
    EXPECT_EQ(toolbar.wbSelectProperty(), picker::LINE_COLOR);
    EXPECT_TRUE(toolbar.wbShowToolPropertyFlag());

    toolbar.togglePicker(picker::FILL_COLOR);
    EXPECT_EQ(toolbar.wbSelectProperty(), picker::FILL_COLOR);
    toolbar.togglePicker(picker::FILL_COLOR);
    EXPECT_EQ(toolbar.wbSelectProperty(), "");

    toolbar.togglePicker(picker::LINE_COLOR);
    // The colour goes to the line because the line's picker is the open one. 0xFF0000 is 255 *
    // 65536 = 16711680.
    toolbar.setColor(0xFF0000);
    EXPECT_EQ(settings.wbLineColor(), 16711680);
    EXPECT_EQ(toolbar.wbSelectProperty(), "");
    EXPECT_FALSE(toolbar.wbShowToolPropertyFlag());

    toolbar.setToolFlag();
    // The two flags exclude each other: raising the one lowers the other.
    toolbar.setActionFlag();
    EXPECT_FALSE(toolbar.wbShowToolFlag());
    EXPECT_TRUE(toolbar.wbShowActionFlag());
    toolbar.setToolFlag();
    EXPECT_TRUE(toolbar.wbShowToolFlag());
    EXPECT_FALSE(toolbar.wbShowActionFlag());
}

} // namespace
} // namespace parlobox
