#pragma once

#include "client/whiteboard/Mark.h"

#include <memory>

namespace parlobox {

class WhiteBoardUtil;

/// The names under which tools are chosen and sent.
namespace tool {
inline constexpr char CURSOR[] = "";
inline constexpr char POINTER[] = "wbPointer";
inline constexpr char LINE[] = "wbLine";
inline constexpr char ARROW[] = "wbArrow";
inline constexpr char RECTANGLE[] = "wbRectangleShape";
inline constexpr char ROUND_RECTANGLE[] = "wbRoundRectangleShape";
inline constexpr char ELLIPSE[] = "wbEllipse";
inline constexpr char ERASER[] = "wbEraser";
inline constexpr char PEN[] = "wbPen";
inline constexpr char RUBBER[] = "wbRubber";
inline constexpr char FONT[] = "wbFont";
} // namespace tool

/// Turns one user's gestures into shapes. Any step of a gesture may be missing.
class IDraw {
public:
    /// Only the own user's tool shows previews and opens text areas.
    enum class Hand { Own, Other };

    /// Null for a name without a tool.
    static std::unique_ptr<IDraw> create(const QString& name, WhiteBoardUtil& canvas, Hand hand);

    virtual ~IDraw() = default;

    virtual void onDrawDown(QPointF point) = 0;
    virtual void onDrawMove(QPointF /*point*/, const Style& /*style*/) {}
    virtual void onDrawUp(QPointF /*point*/, const Style& /*style*/) {}
    virtual void onDrawKeyUp(const QString& /*text*/) {}
    virtual void onFoucusOut(const QString& /*text*/, QRgb /*color*/) {}
    /// The gesture under way will get no release.
    virtual void abandon() {}
};

} // namespace parlobox
