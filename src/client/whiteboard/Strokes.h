#pragma once

#include "client/whiteboard/IDraw.h"
#include "platform/amf/Value.h"
#include "platform/system/Clock.h"
#include "platform/system/Observable.h"

#include <optional>

namespace parlobox {

struct BoardContext;
class SharedObject;

/// The gestures on one board: the own user's, which it draws and sends, and those that it hears of. Nothing is
/// stored on the server, so a stroke is seen only by those who are there.
class Strokes : public QObject {
public:
    Strokes(BoardContext& context, WhiteBoardUtil& canvas, SharedObject& shared);

    /// Whether a drag draws, or is free to scroll.
    bool isDrawing() const;
    /// The own user's tool, or "" while he may not draw. It can be bound to.
    QString ownTool() const;
    /// The point of the page to which somebody else has just moved.
    Observable<std::optional<QPointF>> currentPointer;

    // The own user's input, in page coordinates.
    void press(QPointF point);
    void move(QPointF point);
    void release(QPointF point);

private:
    using Receiver = void (Strokes::*)(const List&);

    void listen(const QString& message, std::size_t argumentCount, Receiver receiver);
    void onDrawDown(const List& args);
    void onDrawMove(const List& args);
    void onDrawUp(const List& args);
    void onDrawRollOut(const List& args);
    void onDrawKeyUp(const List& args);
    void onDrawFoucusKeyUp(const List& args);

    void follow(const Observable<QString>& name, std::unique_ptr<IDraw>& role, IDraw::Hand hand);
    void abandonOnChange(const std::function<QString()>& holder, std::unique_ptr<IDraw>& role);
    IDraw* toolOfSender(const List& args);
    List gesture(QPointF point, bool withStyle) const;
    void showPointer(QPointF point);

    BoardContext& m_context;
    WhiteBoardUtil& m_canvas;
    SharedObject& m_shared;
    std::unique_ptr<IDraw> m_currentDraw;
    std::unique_ptr<IDraw> m_serverDraw;
    std::unique_ptr<IDraw> m_micDraw; ///< For everybody who is not the host.
    bool m_pressed = false;
    Milliseconds m_pointerMovedAt{};
    Timer m_pointerTimer;
};

} // namespace parlobox
