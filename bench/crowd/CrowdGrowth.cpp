#include "bench/crowd/CrowdGrowth.h"

#include "bench/support/Lesson.h"

#include <QElapsedTimer>

namespace parlobox::bench {

namespace {

/// Where the manager's "Invite" button lies in a window of the lesson's size, in English.
constexpr QPoint INVITE_BUTTON(674, 742);

/// The manager's client, and the crowd that the server announces to it.
class Crowd {
public:
    Crowd(Lesson& lesson, const Pace& pace) : m_lesson(lesson), m_pace(pace) {
        m_client = lesson.launch(seed::MANAGER, seed::CROWD_ROOM, {0, 0});
        lesson.logIn(m_client, {0, 0});
        awaitRoom(m_client);
        // The list is on screen from the start; the picker is opened as the manager would.
        awaitRest(m_client);
        lesson.click(INVITE_BUTTON);
        awaitRest(m_client);
    }

    /// Brings the room to `users`, the manager included.
    void fillTo(int users) {
        const int first = m_next;
        for (; m_present < users; ++m_present)
            announce("onlineNotifyEvent", m_next++);
        awaitHandled("onlineNotifyEvent", m_next - first);
        awaitRest(m_client);
    }

    /// The client's CPU time for each join of a burst, in milliseconds. The guests leave again afterwards, so that
    /// the crowd keeps its size.
    double timeBurst(int joins) {
        const double idle = coresAtRest(m_client.program->pid(), Milliseconds(m_pace.quick ? 300 : 2000));
        const int first = std::exchange(m_next, m_next + joins);
        QElapsedTimer timer;
        timer.start();
        const double before = useOf(m_client.program->pid()).cpuSeconds;
        for (int guest = first; guest < first + joins; ++guest)
            announce("onlineNotifyEvent", guest);
        awaitHandled("onlineNotifyEvent", joins);
        awaitRest(m_client);
        const double spent = useOf(m_client.program->pid()).cpuSeconds - before - idle * double(timer.elapsed()) / 1e3;
        for (int guest = first; guest < first + joins; ++guest)
            announce("leaveNotifyEvent", guest);
        awaitHandled("leaveNotifyEvent", joins);
        awaitRest(m_client);
        return std::max(0.0, spent) * 1e3 / joins;
    }

    void savePicture(const QString& name) { m_lesson.savePicture(m_lesson.path(name)); }

private:
    /// A member of the audience, listed among the others in an order of its own, as the server describes him.
    static Object guestRecord(int guest) {
        const QString number = QString::number(guest);
        return {{"id", "guest" + number},
                {"account", "guest" + number},
                {"name", "Guest " + number},
                {"userType", "isUser"},
                {"roomAdmin", 0},
                {"purviewFlag", 0},
                {"visitor", 0},
                {"onMic", 0},
                {"hasCamera", 1},
                {"hasMic", 1},
                {"netType", "LAN-127.0.0.1"},
                {"uniqueCode", "guest-" + number},
                {"clientID", QString::number((guest * 2654435761U) % 1000000007U)}};
    }

    void announce(const char* type, int guest) {
        m_lesson.inject(seed::CROWD_ROOM, {{"red5Type", type}, {"user", guestRecord(guest)}});
    }

    /// Waits until the client has handled that many more messages of the type.
    void awaitHandled(const QString& type, int count) {
        const int wanted = (m_handled[type] += count);
        if (!waitFor([&] { return m_client.stats->count("handled", type) >= wanted; }, 120s))
            throw BenchError(QString("the client handled %1 of %2 %3")
                                 .arg(m_client.stats->count("handled", type))
                                 .arg(wanted)
                                 .arg(type)
                                 .toStdString());
    }

    Lesson& m_lesson;
    const Pace& m_pace;
    RunningClient m_client;
    /// What the client has been sent so far, by type.
    QHash<QString, int> m_handled;
    int m_next = 0;
    /// The manager is there from the start.
    int m_present = 1;
};

void timeBursts(Crowd& crowd, int bursts, int joins, Samples& samples) {
    // The first burst at a size pays for what the client lays out once; it is not counted.
    crowd.timeBurst(joins);
    for (int burst = 0; burst < bursts; ++burst)
        samples.add(crowd.timeBurst(joins));
}

} // namespace

CrowdGrowth measureCrowdGrowth(Lesson& lesson, const Pace& pace) {
    CrowdGrowth growth{
        .smallCrowd = pace.quick ? 20 : 200, .largeCrowd = pace.quick ? 100 : 2000, .burst = pace.quick ? 20 : 100};
    const int bursts = pace.quick ? 1 : 5;
    Crowd crowd(lesson, pace);
    crowd.fillTo(growth.smallCrowd);
    timeBursts(crowd, bursts, growth.burst, growth.smallMs);
    crowd.fillTo(growth.largeCrowd);
    timeBursts(crowd, bursts, growth.burst, growth.largeMs);
    crowd.savePicture("crowd.png");
    growth.ratio.add(growth.smallMs.median() > 0 ? growth.largeMs.median() / growth.smallMs.median() : 0);
    return growth;
}

} // namespace parlobox::bench
