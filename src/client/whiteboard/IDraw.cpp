/*
 * Turns the steps of a gesture into marks on a Drawing, with a class for each way of drawing and a
 * factory that picks one by tool name. Box tools hold back until the release and then add one
 * mark, or erase what lies in the box. Pens add a segment at each move, and the text tool waits
 * for the end of typing. The objects remember points between calls, so each must serve a single
 * hand, and abandon() ends a gesture that gets no release.
 */
#include "client/whiteboard/IDraw.h"

#include "client/whiteboard/WhiteBoardUtil.h"

#include <QPointer>

#include <optional>

namespace parlobox {

namespace {

using Kind = Mark::Kind;

/// Drags a shape out between two points: LineDrawImpl, ArrowDrawImpl, RectangDrawImpl and EclipseDrawImpl.
class BoxDraw : public IDraw {
public:
    BoxDraw(WhiteBoardUtil& canvas, Hand hand, Kind kind) : m_canvas(canvas), m_hand(hand), m_kind(kind) {}

    void onDrawDown(QPointF point) final {
        m_pressed = true;
        m_start = point;
    }

    void onDrawMove(QPointF point, const Style& style) final {
        if (m_pressed && m_hand == Hand::Own)
            m_canvas.drawing.preview = Mark{m_kind, *m_start, point, previewStyle(style)};
    }

    // Does not ask whether a press came first: without one the shape starts where the previous
    // release was. With no earlier point at all nothing is drawn.
    void onDrawUp(QPointF point, const Style& style) final {
        abandon();
        if (m_start)
            finish({m_kind, *m_start, point, style});
        m_start = point;
    }

    void abandon() final {
        // The check of the hand matters because the preview is shared: another user's release must
        // not wipe what the own user is dragging out.
        if (std::exchange(m_pressed, false) && m_hand == Hand::Own)
            m_canvas.drawing.preview = std::nullopt;
    }

protected:
    virtual Style previewStyle(const Style& style) const { return style; }
    virtual void finish(const Mark& mark) { m_canvas.drawing.addShape(mark); }

    WhiteBoardUtil& m_canvas;

private:
    Hand m_hand;
    Kind m_kind;
    // Outlives the gesture, unlike m_pressed, to stand in for a press that got lost.
    std::optional<QPointF> m_start;
    bool m_pressed = false;
};

class EraserDrawImpl final : public BoxDraw {
public:
    EraserDrawImpl(WhiteBoardUtil& canvas, Hand hand) : BoxDraw(canvas, hand, Kind::Rectangle) {}

private:
    // Ignores the chosen style, so the eraser's box looks the same whatever colours are set.
    Style previewStyle(const Style&) const override { return Style::of(1, 1, 0xCCCCCC, 0xFFFFFF, 0.5); }
    // The box itself is not added to the drawing. bounds() puts its corners in order, so dragging
    // up or to the left erases as well.
    void finish(const Mark& box) override { m_canvas.erase(box.bounds()); }
};

class PenDrawImpl : public IDraw {
public:
    explicit PenDrawImpl(Drawing& drawing) : m_drawing(drawing) {}

    // Abandoning first makes this press start a new shape even when the last release got lost.
    void onDrawDown(QPointF point) final {
        abandon();
        m_last = point;
    }

    // A press at A with moves to B and C adds the line A-B as a new shape, then extends it by the
    // continuation B-C. A press without a move leaves no mark.
    void onDrawMove(QPointF point, const Style& style) override {
        if (!m_last)
            return;
        if (m_stroke)
            m_drawing.extendShape(*m_stroke, {Kind::Continuation, *m_last, point, style});
        else
            m_stroke = m_drawing.addShape({Kind::Line, *m_last, point, style});
        m_last = point;
    }

    void onDrawUp(QPointF, const Style&) final { abandon(); }

    // Segments drawn so far stay; the next moves are ignored until there is a new press.
    void abandon() final {
        m_last.reset();
        m_stroke.reset();
    }

private:
    Drawing& m_drawing;
    std::optional<QPointF> m_last; ///< None unless pressed.
    std::optional<Drawing::ShapeID> m_stroke;
};

/// Removes nothing: it paints white.
class RubberDrawImpl final : public PenDrawImpl {
public:
    using PenDrawImpl::PenDrawImpl;

    void onDrawMove(QPointF point, const Style& style) override {
        // Opaque white and 5 wider than the chosen line: a size of 3 paints 8 wide.
        PenDrawImpl::onDrawMove(point, Style::of(style.lineSize + 5, 1, 0xFFFFFF, 0, 0));
    }
};

/// One press opens a text area, and the next turns what was typed into a label.
class TextDrawImpl final : public IDraw {
public:
    TextDrawImpl(Drawing& drawing, Hand hand) : m_drawing(drawing), m_hand(hand) {}

    // The press that closes an area returns early, so it neither opens another nor moves m_start;
    // the label lands where the area was opened.
    void onDrawDown(QPointF point) override {
        if (m_area)
            return onFoucusOut(m_area->text(), TextArea::COLOR);
        m_start = point;
        if (m_hand == Hand::Own)
            m_area = m_drawing.openTextArea(point);
    }

    // Text that is already there wins over text that comes in.
    void onDrawKeyUp(const QString& text) override {
        if (m_area && m_area->text().isEmpty())
            m_area->text = text;
    }

    void onFoucusOut(const QString& text, QRgb color) override {
        if (m_start && !text.isEmpty())
            m_drawing.addShape(Mark::label(*m_start, text, color));
        m_drawing.closeTextArea(m_area);
    }

private:
    Drawing& m_drawing;
    Hand m_hand;
    std::optional<QPointF> m_start;
    // The Drawing owns the area and may remove it by itself, for instance when erasing. The
    // pointer then turns null, and the next press opens a new area.
    QPointer<TextArea> m_area;
};

constexpr std::pair<const char*, Kind> BOX_TOOLS[] = {{tool::LINE, Kind::Line},
                                                      {tool::ARROW, Kind::Arrow},
                                                      {tool::RECTANGLE, Kind::Rectangle},
                                                      {tool::ELLIPSE, Kind::Ellipse}};

} // namespace

// The round rectangle and the pointer have names but no branch here, so they yield null and
// callers must check.
std::unique_ptr<IDraw> IDraw::create(const QString& name, WhiteBoardUtil& canvas, Hand hand) {
    for (const auto& [boxTool, kind] : BOX_TOOLS)
        if (name == boxTool)
            return std::make_unique<BoxDraw>(canvas, hand, kind);
    if (name == tool::ERASER)
        return std::make_unique<EraserDrawImpl>(canvas, hand);
    if (name == tool::PEN)
        return std::make_unique<PenDrawImpl>(canvas.drawing);
    if (name == tool::RUBBER)
        return std::make_unique<RubberDrawImpl>(canvas.drawing);
    if (name == tool::FONT)
        return std::make_unique<TextDrawImpl>(canvas.drawing, hand);
    return nullptr;
}

} // namespace parlobox
