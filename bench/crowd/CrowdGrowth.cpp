#include "bench/crowd/CrowdGrowth.h"

#include "client/session/RoomEvents.h"
#include "client/stage/Stage.h"
#include "tests/support/classroom/Classroom.h"
#include "ui/room/UIUserList.h"
#include "ui/session/UIMain.h"
#include "ui/stage/UIUserPickerWin.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>

namespace parlobox::bench {

namespace {

/// The moderated seminar: its manager picks who is on the wall.
constexpr char ROOM[] = "202";
constexpr int WARM_UP = 10;

/// Lets the views lay out and paint whatever the last message changed.
void repaint() {
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    const auto middle = values.begin() + std::ssize(values) / 2;
    std::ranges::nth_element(values, middle);
    return *middle;
}

class Crowd {
public:
    Crowd() {
        m_classroom.roomID = ROOM;
        m_host = &m_classroom.join("host", {.withWindow = true});
        m_host->window().resize(1280, 768);
        // The room is shown a moment after it has been built.
        m_classroom.advance(std::chrono::seconds(3));
        m_host->stage.invite();
        m_template = m_classroom.server.room(ROOM).userRecord(m_host->id()).object();
        repaint();
    }

    Participant& host() { return *m_host; }
    int size() const { return int(m_host->core.model.live.userList.rows().size()); }

    bool listsShown() {
        const auto* members = m_host->find<UIUserList>();
        const auto* picker = m_host->find<UIUserPickerWin>();
        return members && picker &&
               m_host->stage.picker.items().size() == m_host->core.model.live.userList.rows().size();
    }

    /// Brings the room to `users`, painting only at the end.
    void fillTo(int users) {
        while (size() < users)
            arrive(m_next++);
        repaint();
    }

    /// The time that a join and its repaint take.
    double timeJoin() {
        const int guest = m_next++;
        QElapsedTimer timer;
        timer.start();
        arrive(guest);
        repaint();
        const double spent = double(timer.nsecsElapsed()) / 1e6;
        // The guest leaves again, so that the crowd keeps its size.
        deliver({{"red5Type", LEAVE_NOTIFY_EVENT.name}, {"user", guestRecord(guest)}});
        repaint();
        return spent;
    }

private:
    /// A member of the audience, listed among the others in an order of its own.
    Object guestRecord(int guest) const {
        Object record = m_template;
        const QString number = QString::number(guest);
        const QString clientID = QString::number((guest * 2654435761U) % 1000000007U);
        record.set("id", "guest" + number)
            .set("account", "guest" + number)
            .set("name", "Guest " + number)
            .set("userType", "isUser")
            .set("roomAdmin", 0)
            .set("visitor", 0)
            .set("onMic", 0)
            .set("clientID", clientID);
        return record;
    }

    void arrive(int guest) { deliver({{"red5Type", ONLINE_NOTIFY_EVENT.name}, {"user", guestRecord(guest)}}); }

    /// As the server's connection hands its messages on.
    void deliver(Object message) { m_host->core.bus.onRed5EventListener(Value(std::move(message))); }

    Classroom m_classroom;
    Participant* m_host = nullptr;
    Object m_template;
    int m_next = 0;
};

double medianJoin(Crowd& crowd, int joins, bool& shown) {

    for (int join = 0; join < WARM_UP; ++join)
        crowd.timeJoin();
    std::vector<double> spent;
    spent.reserve(joins);
    for (int join = 0; join < joins; ++join)
        spent.push_back(crowd.timeJoin());
    shown = shown && crowd.listsShown();
    return median(std::move(spent));
}

} // namespace

CrowdGrowth measureCrowdGrowth(int smallCrowd, int largeCrowd, int joins) {
    Crowd crowd;
    CrowdGrowth result{.smallCrowd = smallCrowd, .largeCrowd = largeCrowd, .joins = joins, .shown = true};
    crowd.fillTo(smallCrowd);
    result.smallMs = medianJoin(crowd, joins, result.shown);
    crowd.fillTo(largeCrowd);
    result.largeMs = medianJoin(crowd, joins, result.shown);
    crowd.host().screenshot("crowd");
    return result;
}

} // namespace parlobox::bench
