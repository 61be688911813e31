/*
 * Connects pointer gestures, drawing tools and the shared object's messages. The own user's
 * gestures are drawn locally first and then sent; messages from others are checked, then passed to
 * a tool kept for the sender's role, host or microphone. Three tool names are observed, and a
 * change of name swaps the matching tool. A gesture is abandoned when its tool, its role's holder
 * or the right to draw changes, since its release may not come.
 */
#include "client/whiteboard/Strokes.h"

#include "client/core/Core.h"
#include "client/whiteboard/BoardContext.h"
#include "client/whiteboard/WhiteBoardUtil.h"
#include "platform/net/SharedObject.h"
#include "platform/system/Stats.h"

#include <algorithm>
#include <cmath>

namespace parlobox {

namespace {

// The arguments of a gesture's messages. A press ends before the style.
enum : std::size_t { TOOL, USER_ID, USER_TYPE, X, Y, LINE_SIZE, LINE_ALPHA, LINE_COLOR, FILL_COLOR, FILL_ALPHA, END };
// Typing has these in place of the point.
constexpr std::size_t TYPED_TEXT = X;
// Typing messages therefore have 5 arguments, as a press has.
constexpr std::size_t TYPED_COLOR = Y;

constexpr Milliseconds POINTER_LINGER = 3s;
constexpr qsizetype MAX_LABEL_LENGTH = 2000;

QPointF pointOf(const List& args) {
    return {args[X].toNumber(), args[Y].toNumber()};
}

Style styleOf(const List& args) {
    return Style::of(args[LINE_SIZE].toNumber(), args[LINE_ALPHA].toNumber(), args[LINE_COLOR].toNumber(),
                     args[FILL_COLOR].toNumber(), args[FILL_ALPHA].toNumber());
}

// Checks everything from X on, so it fits a press without style as well as a full gesture. The
// list must hold at least the point, which the count in listen() ensures. Infinite and NaN values
// fail, and a coordinate of exactly 100000 passes.
bool isSoundGesture(const List& args) {
    const auto isNumber = [](const Value& value) { return value.isNumber() && std::isfinite(value.toNumber()); };
    return args[TOOL].isString() && std::all_of(args.begin() + X, args.end(), isNumber) &&
           std::max(std::abs(args[X].toNumber()), std::abs(args[Y].toNumber())) <= MAX_COORDINATE;
}

bool isSoundTyping(const List& args) {
    return args[TYPED_TEXT].isString() && args[TYPED_COLOR].isNumber();
}

// Empty when nobody holds the role, so that leaving it counts as a change too.
QString idOf(const UserPtr& user) {
    return user ? user->id().str() : QString();
}

} // namespace

Strokes::Strokes(BoardContext& context, WhiteBoardUtil& canvas, SharedObject& shared)
    : m_context(context), m_canvas(canvas), m_shared(shared), m_pointerTimer(context.core.clock) {
    // The counts follow from the enum: 5 for a press, 10 for moves and releases, 2 for rolling
    // out.
    listen("onDrawDown", LINE_SIZE, &Strokes::onDrawDown);
    listen("onDrawMove", END, &Strokes::onDrawMove);
    listen("onDrawUp", END, &Strokes::onDrawUp);
    listen("onDrawRollOut", USER_TYPE, &Strokes::onDrawRollOut);
    listen("onDrawKeyUp", TYPED_COLOR + 1, &Strokes::onDrawKeyUp);
    listen("onDrawFoucusKeyUp", TYPED_COLOR + 1, &Strokes::onDrawFoucusKeyUp);
    shared.addMethod("onDrawRollOver", [](const List&) {});

    // The own tool follows the toolbar, while the other two follow names that arrive in messages.
    follow(context.toolbar.wbSelectTool, m_currentDraw, IDraw::Hand::Own);
    follow(context.serverSelectTool, m_serverDraw, IDraw::Hand::Other);
    follow(context.micSelectTool, m_micDraw, IDraw::Hand::Other);

    // Moves arrive pressed or not, so a tool that missed its release would draw wherever the next pointer goes.
    const LiveRoom& live = context.core.model.live;
    // Observes the id rather than the user object, as what matters is whether another person took
    // over the role.
    abandonOnChange([&live] { return idOf(live.currentServerUser()); }, m_serverDraw);
    abandonOnChange([&live] { return idOf(live.currentMicUser()); }, m_micDraw);
    // Resetting m_pressed also makes release() ignore the button when it finally comes up.
    observe(this, live.wbControlEnabled, [this](bool) {
        if (std::exchange(m_pressed, false) && m_currentDraw)
            m_currentDraw->abandon();
    });
}

// The role is held by reference, so it must be a member that lives as long as the observer.
void Strokes::follow(const Observable<QString>& name, std::unique_ptr<IDraw>& role, IDraw::Hand hand) {
    observe(this, name, [this, &role, hand](const QString& chosen) {
        if (role)
            role->abandon();
        // A name without a tool leaves the old one in place. It has just been abandoned, so moves
        // alone draw nothing with it.
        if (auto fresh = IDraw::create(chosen, m_canvas, hand))
            role = std::move(fresh);
    });
}

void Strokes::abandonOnChange(const std::function<QString()>& holder, std::unique_ptr<IDraw>& role) {
    observe(this, holder, [&role](const QString&) {
        if (role)
            role->abandon();
    });
}

// The tool object alone cannot tell, because it stays behind when the cursor or pointer is chosen.
bool Strokes::isDrawing() const {
    const QString& name = m_context.toolbar.wbSelectTool();
    return m_context.core.model.live.wbControlEnabled() && name != tool::CURSOR && name != tool::POINTER;
}

QString Strokes::ownTool() const {
    return m_context.core.model.live.wbControlEnabled() ? m_context.toolbar.wbSelectTool() : QString();
}

// The sent message is ignored when it comes back, so the local call is what draws the own user's
// mark.
void Strokes::press(QPointF point) {
    if (!isDrawing())
        return;
    m_pressed = true;
    if (m_currentDraw)
        m_currentDraw->onDrawDown(point);
    m_shared.send("onDrawDown", gesture(point, false));
}

// Needs no press: moves also carry the pointer that others see, so they are sent while hovering.
void Strokes::move(QPointF point) {
    if (!m_context.core.model.live.wbControlEnabled() || m_context.toolbar.wbSelectTool() == tool::CURSOR)
        return;
    const List args = gesture(point, true);
    // The style is read back out of the message, so the own mark goes through the same limits as
    // the copies drawn by peers.
    if (m_currentDraw)
        m_currentDraw->onDrawMove(point, styleOf(args));
    m_shared.send("onDrawMove", args);
}

void Strokes::release(QPointF point) {
    // The exchange comes first, so the press is forgotten even if drawing is no longer allowed. A
    // release without a press is neither drawn nor sent.
    if (!std::exchange(m_pressed, false) || !isDrawing())
        return;
    const List args = gesture(point, true);
    if (m_currentDraw)
        m_currentDraw->onDrawUp(point, styleOf(args));
    m_shared.send("onDrawUp", args);
}

// The order must match the enum of arguments, since receivers pick values by position.
List Strokes::gesture(QPointF point, bool withStyle) const {
    const User& self = m_context.core.model.self();
    const BaseModelLocator& style = m_context.toolbar.settings;
    List args{m_context.toolbar.wbSelectTool(), self.id(), self.userType(), point.x(), point.y()};
    if (withStyle)
        args.insert(args.end(), {style.wbLineSize(), style.wbLineAlpha(), style.wbLineColor(), style.wbFillColor(),
                                 style.wbFillAlpha()});
    return args;
}

// The exact count is tested before any argument is read, which lets the receivers index without
// checks of their own.
void Strokes::listen(const QString& message, std::size_t argumentCount, Receiver receiver) {
    m_shared.addMethod(message, [this, argumentCount, receiver](const List& args) {
        // The server sends our own messages back too.
        if (args.size() == argumentCount && !args[USER_ID].toText().isEmpty() &&
            !m_context.core.model.isSelf(args[USER_ID].toText()))
            (this->*receiver)(args);
    });
}

// Returns null for an unsound message or while the role has no tool yet. The name must be set
// before the tool is read, as setting it may replace the tool. Any sender who is not the host
// counts as the microphone's.
IDraw* Strokes::toolOfSender(const List& args) {
    if (!isSoundGesture(args))
        return nullptr;
    const bool isHost = args[USER_TYPE] == BaseUser::USER_TYPE_ISSERVER;
    // A new name renews the role's tool at once.
    (isHost ? m_context.serverSelectTool : m_context.micSelectTool) = args[TOOL].toString();
    return (isHost ? m_serverDraw : m_micDraw).get();
}

void Strokes::onDrawDown(const List& args) {
    if (IDraw* draw = toolOfSender(args))
        draw->onDrawDown(pointOf(args));
}

void Strokes::onDrawMove(const List& args) {
    if (IDraw* draw = toolOfSender(args))
        draw->onDrawMove(pointOf(args), styleOf(args));
    // Tested again because a missing tool does not mean a bad message: a sound move shows the
    // pointer even when nothing can be drawn.
    if (isSoundGesture(args))
        showPointer(pointOf(args));
}

void Strokes::onDrawUp(const List& args) {
    if (IDraw* draw = toolOfSender(args))
        draw->onDrawUp(pointOf(args), styleOf(args));
    if (stats::isOn())
        stats::note("stroke-heard", QString::number(m_canvas.drawing.entries().size()));
}

void Strokes::onDrawRollOut(const List& args) {
    // A name that is no text would still cut the host's gesture short.
    if (args[TOOL].isString())
        m_context.serverSelectTool = args[TOOL].toString();
}

void Strokes::onDrawKeyUp(const List& args) {
    // Text beyond 2000 characters is cut off rather than refused.
    if (m_currentDraw && isSoundTyping(args))
        m_currentDraw->onDrawKeyUp(args[TYPED_TEXT].toString().left(MAX_LABEL_LENGTH));
}

void Strokes::onDrawFoucusKeyUp(const List& args) {
    if (m_currentDraw && isSoundTyping(args))
        m_currentDraw->onFoucusOut(args[TYPED_TEXT].toString().left(MAX_LABEL_LENGTH), QRgb(args[TYPED_COLOR].toInt()));
}

// Each move notes the time, and the timer looks once a second whether 3 s have passed since. After
// a single move the looks at 1 s and 2 s change nothing, and the one at about 3 s hides the
// pointer and stops the timer.
void Strokes::showPointer(QPointF point) {
    currentPointer = point;
    m_pointerMovedAt = m_context.core.clock.elapsed();
    m_pointerTimer.start(1s, [this] {
        if (m_context.core.clock.elapsed() - m_pointerMovedAt < POINTER_LINGER)
            return;
        currentPointer = std::nullopt;
        m_pointerTimer.stop();
    });
}

} // namespace parlobox
