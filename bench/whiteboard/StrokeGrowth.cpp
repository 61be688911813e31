#include "bench/whiteboard/StrokeGrowth.h"

#include "bench/support/Lesson.h"
#include "bench/support/RoomMember.h"
#include "platform/net/SharedObject.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cmath>

namespace parlobox::bench {

namespace {

constexpr int BLOCK = 1000;
constexpr int MOVES_PER_STROKE = 250;
/// The host's pen as the client's own toolbar names it, and its style: size, alpha, colour, fill, fill alpha.
constexpr char PEN[] = "wbPen";
const List STYLE{3, 1, 0x2f6be6, 0xffffff, 0};
/// A measured thousand comes at one move a millisecond, so that each is handled and painted on its own, as a pen's
/// are; the moves between come as fast as the client takes them.
constexpr Milliseconds MEASURED_PACE = 1ms;
/// How many strokes the drawer may be ahead of what the client has heard.
constexpr int STROKES_AHEAD = 4;

/// A scribble over the page that never repeats itself exactly.
QPointF pointOf(int move) {
    const double t = move * 0.013;
    return {640 + 480 * std::sin(t) * std::cos(t * 0.031), 360 + 300 * std::sin(t * 1.7 + 0.4)};
}

class Drawer {
public:
    Drawer(Lesson& lesson, RunningClient& watcher)
        : m_host(lesson, seed::HOST, seed::DRAWING_ROOM),
          m_board(m_host.sharedObject("soWhiteBoard_0")),
          m_watcher(watcher) {}

    /// Draws moves up to `end`, at the pace given or as fast as the client keeps up.
    void drawUntil(int end, std::optional<Milliseconds> pace) {
        if (!pace) {
            while (m_move < end) {
                drawOne();
                if (m_move % MOVES_PER_STROKE == 0)
                    awaitStrokes(m_strokes - STROKES_AHEAD);
            }
            return;
        }
        // By the clock rather than a timer, whose turns would wait on the pauses of waitFor().
        QElapsedTimer clock;
        clock.start();
        const int first = m_move;
        while (m_move < end) {
            if (Milliseconds(clock.elapsed()) >= *pace * (m_move - first))
                drawOne();
            QCoreApplication::processEvents();
            QThread::usleep(100);
        }
    }

    /// Waits until the client has heard the end of that many strokes.
    void awaitStrokes(int strokes) {
        StatsLog& stats = *m_watcher.stats;
        if (!waitFor([&] { return stats.count("stroke-heard") >= strokes || !m_watcher.program->isRunning(); }, 120s) ||
            !m_watcher.program->isRunning())
            throw BenchError(QString("the client heard %1 of %2 strokes")
                                 .arg(stats.count("stroke-heard"))
                                 .arg(strokes)
                                 .toStdString());
    }
    int strokes() const { return m_strokes; }
    /// What the page holds, as the client counted it at the end of the last stroke it heard.
    int marks() const {
        const StatsLog::Line* heard = m_watcher.stats->last("stroke-heard");
        return heard ? heard->values.value(0).toInt() : 0;
    }

private:
    void drawOne() {
        const QPointF point = pointOf(m_move);
        if (m_move % MOVES_PER_STROKE == 0)
            m_board.send("onDrawDown", gesture(point, false));
        m_board.send("onDrawMove", gesture(point, true));
        if (m_move % MOVES_PER_STROKE == MOVES_PER_STROKE - 1) {
            m_board.send("onDrawUp", gesture(point, true));
            ++m_strokes;
        }
        ++m_move;
    }

    /// As the host's client sends it: the tool, who draws and as what, the point, then the style.
    static List gesture(QPointF point, bool withStyle) {
        List args{PEN, seed::HOST_ID, "isServer", point.x(), point.y()};
        if (withStyle)
            args.insert(args.end(), STYLE.begin(), STYLE.end());
        return args;
    }

    RoomMember m_host;
    SharedObject& m_board;
    RunningClient& m_watcher;
    int m_move = 0;
    int m_strokes = 0;
};

/// The client's CPU time for the next thousand moves, in milliseconds.
double timeBlock(Drawer& drawer, const RunningClient& client, int end, const Pace& pace) {
    const qint64 pid = client.program->pid();
    const double idle = coresAtRest(pid, pace.quick ? 300ms : 1s);
    QElapsedTimer timer;
    timer.start();
    const double before = useOf(pid).cpuSeconds;
    drawer.drawUntil(end, MEASURED_PACE);
    drawer.awaitStrokes(drawer.strokes());
    awaitRest(client);
    const double spent = useOf(pid).cpuSeconds - before - idle * double(timer.elapsed()) / 1e3;
    return std::max(0.0, spent) * 1e3;
}

} // namespace

StrokeGrowth measureStrokeGrowth(Lesson& lesson, const Pace& pace) {
    StrokeGrowth growth{.moves = pace.quick ? 4000 : 100'000};
    RunningClient pupil = lesson.launch("pupil", seed::DRAWING_ROOM, {0, 0});
    lesson.logIn(pupil, {0, 0});
    awaitRoom(pupil);
    Drawer drawer(lesson, pupil);
    awaitRest(pupil);

    growth.firstMs = timeBlock(drawer, pupil, BLOCK, pace);
    growth.secondMs = timeBlock(drawer, pupil, 2 * BLOCK, pace);
    drawer.drawUntil(growth.moves - BLOCK, std::nullopt);
    drawer.awaitStrokes(drawer.strokes());
    awaitRest(pupil);
    growth.lastMs = timeBlock(drawer, pupil, growth.moves, pace);
    growth.marks = drawer.marks();
    lesson.savePicture(lesson.path("strokes.png"));
    growth.ratio.add(growth.firstMs > 0 ? growth.lastMs / growth.firstMs : 0);
    return growth;
}

} // namespace parlobox::bench
