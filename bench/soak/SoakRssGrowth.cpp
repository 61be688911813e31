#include "bench/soak/SoakRssGrowth.h"

#include "bench/support/Lesson.h"
#include "bench/support/RoomMember.h"
#include "platform/net/SharedObject.h"

#include <QRegularExpression>

namespace parlobox::bench {

namespace {

/// Where the host's "Leave" button lies in a window of the lesson's size, in English: in the middle of the top bar,
/// which is the model's top height high.
constexpr QPoint LEAVE_BUTTON(1218, 52);
constexpr QPoint WINDOW_MIDDLE(Lesson::WINDOW.width() / 2, Lesson::WINDOW.height() / 2);
constexpr char BOARD[] = "soWhiteBoard_0";
constexpr char BOARD_FILE[] = "shareFileData_0";
constexpr char MEMBER_ID[] = "5";
constexpr char VIDEO_ID[] = "soak";
constexpr Milliseconds PAGE_TIME = 300ms;

/// The name that the configuration's rule gives the member's stream.
QString memberStream() {
    return Lesson::streamPrefix() + MEMBER_ID + '_' + VIDEO_ID;
}

/// The member's camera: a test picture, encoded live as a camera's client would send it, with a key frame often so
/// that a wall shows it soon.
std::unique_ptr<Program> startCamera(Lesson& lesson) {
    return std::make_unique<Program>("ffmpeg",
                                     QStringList{"-hide_banner",
                                                 "-loglevel",
                                                 "error",
                                                 "-re",
                                                 "-f",
                                                 "lavfi",
                                                 "-i",
                                                 "testsrc2=size=320x240:rate=15",
                                                 "-c:v",
                                                 "libx264",
                                                 "-preset",
                                                 "veryfast",
                                                 "-tune",
                                                 "zerolatency",
                                                 "-profile:v",
                                                 "baseline",
                                                 "-g",
                                                 "4",
                                                 "-b:v",
                                                 "250k",
                                                 "-pix_fmt",
                                                 "yuv420p",
                                                 "-threads",
                                                 "1",
                                                 "-f",
                                                 "flv",
                                                 lesson.rtmpUrl() + "/video/" + memberStream()},
                                     QProcessEnvironment::systemEnvironment(), lesson.path("camera.log"));
}

class LongLesson {
public:
    explicit LongLesson(Lesson& lesson)
        : m_lesson(lesson), m_client(lesson.launch(seed::HOST, seed::SLIDES_ROOM, {0, 0})) {
        enter();
        m_member = std::make_unique<RoomMember>(lesson, seed::MANAGER, seed::SLIDES_ROOM,
                                                Object{{"hasCamera", 1}, {"videoID", VIDEO_ID}});
        m_camera = startCamera(lesson);
        m_deck = m_member->sharedObject(BOARD).data()[BOARD_FILE].object();
        if (m_deck["count"].toInt() < 2)
            throw BenchError("the board holds no document to page through");
    }

    void cycle() {
        turnPage();
        changeMode(1, "4");
        putMemberOnWall("hugUpVideoEvent");
        changeLayout("changeLayoutEvent", "9");
        changeMode(2, "9");
        putMemberOnWall("holdUpVideoEvent");
        changeLayout("changeVideosLayoutEvent", "16");
        changeMode(0, "");
        leave();
        enter();
    }

    qint64 residentKiB() {
        // Whatever the last change freed or started has its time to end.
        pause(1s);
        return useOf(m_client.program->pid()).residentKiB;
    }

private:
    /// The room is shown a moment after it has been built, the first time; after that it is shown at once.
    void enter() {
        const int built = m_client.stats->count("handled", "loadRoomDataEvent");
        if (built == 0)
            m_lesson.logIn(m_client, {0, 0});
        else
            m_lesson.pressKey("Return", WINDOW_MIDDLE);
        await("handled", "loadRoomDataEvent", built + 1);
        await("room-revealed", {}, 1);
    }

    void leave() {
        const int left = m_client.stats->count("screen", "parlobox::UILogin");
        m_lesson.click(LEAVE_BUTTON);
        await("screen", "parlobox::UILogin", left + 1);
    }

    /// As a presenter's client sends it: the document's record with the page and its picture's address.
    void turnPage() {
        const int count = m_deck["count"].toInt();
        const int page = m_deck["currentCount"].toInt() % count + 1;
        QString path = m_deck["filePath"].toString();
        path.replace(QRegularExpression("_\\d+\\.png$"), QString("_%1.png").arg(page));
        m_deck.set("currentCount", page).set("filePath", path);
        m_member->sharedObject(BOARD).set(BOARD_FILE, m_deck);
        // The client fetches the page's picture from the server; nothing of it is noted, so it is given the time that
        // a user would look at it.
        pause(PAGE_TIME);
    }

    void changeMode(int roomMode, const QString& layout) {
        Object message{{"red5Type", "changeModeEvent"}, {"roomMode", roomMode}};
        if (!layout.isEmpty())
            message.set("layout", layout);
        send(message);
    }

    void changeLayout(const QString& type, const QString& layout) { send({{"red5Type", type}, {"layout", layout}}); }

    /// And waits until the client paints his picture, so that each wall plays his stream for real.
    void putMemberOnWall(const QString& type) {
        const int painted = m_client.stats->count("paint", memberStream());
        send({{"red5Type", type}, {"user", Object{{"id", MEMBER_ID}}}, {"userID", MEMBER_ID}});
        await("paint", memberStream(), painted + 1);
    }

    /// Raises the message as the host's client would send it, and waits until the client has handled it.
    void send(Object message) {
        const QString type = message["red5Type"].toString();
        const int handled = m_client.stats->count("handled", type);
        message.set("operatorID", seed::HOST_ID).set("operatorType", "isServer");
        m_lesson.inject(seed::SLIDES_ROOM, message);
        await("handled", type, handled + 1);
    }

    void await(const QString& event, const QString& value, int count) {
        StatsLog& stats = *m_client.stats;
        if (!waitFor([&] { return stats.count(event, value) >= count || !m_client.program->isRunning(); }, 60s) ||
            !m_client.program->isRunning())
            throw BenchError(("the host's client noted no " + event + ' ' + value).toStdString());
    }

    Lesson& m_lesson;
    RunningClient m_client;
    std::unique_ptr<RoomMember> m_member;
    std::unique_ptr<Program> m_camera;
    Object m_deck;
};

} // namespace

SoakRssGrowth measureSoakRssGrowth(Lesson& lesson, const Pace& pace) {
    SoakRssGrowth growth{.earlyCycles = pace.quick ? 2 : 50, .cycles = pace.quick ? 4 : 500};
    LongLesson soak(lesson);
    for (int cycle = 1; cycle <= growth.cycles; ++cycle) {
        soak.cycle();
        if (cycle % growth.earlyCycles == 0)
            growth.trendKiB.push_back(soak.residentKiB());
    }
    growth.earlyKiB = growth.trendKiB.front();
    growth.lateKiB = growth.trendKiB.back();
    lesson.savePicture(lesson.path("soak.png"));
    growth.ratio.add(double(growth.lateKiB) / double(growth.earlyKiB));
    return growth;
}

} // namespace parlobox::bench
