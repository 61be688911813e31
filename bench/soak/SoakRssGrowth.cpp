#include "bench/soak/SoakRssGrowth.h"

#include "client/session/Session.h"
#include "client/stage/Stage.h"
#include "client/wall/Wall.h"
#include "client/whiteboard/Whiteboard.h"
#include "devserver/features/Slides.h"
#include "tests/support/classroom/Classroom.h"
#include "ui/session/UIMain.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <malloc.h>
#include <unistd.h>

namespace parlobox::bench {

namespace {

/// Resident memory, once the allocator has given back what it holds free.
qint64 residentBytes() {
    malloc_trim(0);
    QFile statm("/proc/self/statm");
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> pages = statm.readAll().split(' ');
    return pages.size() > 1 ? pages[1].toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

int threadCount() {
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

qint64 heapInUse() {
    const struct mallinfo2 heap = mallinfo2();
    return qint64(heap.uordblks) + qint64(heap.hblkhd);
}

class Lesson {
public:
    Lesson() {
        m_classroom.roomID = devserver::SLIDES_ROOM;
        m_host = &m_classroom.join("host", {.withWindow = true});
        m_host->window().resize(1280, 768);
        enter();
        // Someone to show on the walls, so that streams are played and stopped with each change.
        m_guest = &m_classroom.join("ann");
        m_classroom.advance(std::chrono::seconds(3));
    }

    /// One change of each kind; false if one did not take effect.
    bool cycle() {
        bool done = turnPage();
        done &= changeMode(m_host->wall.uiVideoLayoutArea, "4", ROOM_MODE_1);
        done &= inviteGuest();
        done &= changeLayout(m_host->wall.uiVideoLayoutArea, "9");
        done &= changeMode(m_host->wall.uiVideosLayoutArea, "9", ROOM_MODE_2);
        done &= inviteGuest();
        done &= changeLayout(m_host->wall.uiVideosLayoutArea, "16");
        m_host->stage.arrangement.requestTrainMode();
        done &= shows([&] { return m_host->core.model.room().roomMode() == ROOM_MODE_0; });
        m_host->session.exit.leaveRoom();
        done &= shows([&] { return m_host->state() != STATE_VIEW_ROOM; });
        done &= enter();
        // The server shares the process: what it and the clients' recorders keep for tests is not the client's.
        m_classroom.server.journal().clear();
        for (Participant& participant : m_classroom.participants()) {
            participant.toasts.clear();
            participant.systemLines.clear();
            participant.alerts.clear();
        }
        return done;
    }

    int widgets() { return int(m_host->window().findChildren<QWidget*>().size()); }
    void screenshot(const QString& name) { m_host->screenshot(name); }

private:
    bool enter() {
        m_classroom.login(*m_host, "host");
        // The room is shown a moment after it has been built.
        return shows([&] { return m_host->state() == STATE_VIEW_ROOM; });
    }

    bool turnPage() {
        const SOFilePtr file = m_host->whiteboard.pages.currentSOFile();
        if (!file || file->count < 2)
            return false;
        const int next = int(file->currentCount) % file->count + 1;
        m_host->whiteboard.pages.changePage(next);
        return shows([&] {
            const SOFilePtr turned = m_host->whiteboard.pages.currentSOFile();
            return turned && turned->currentCount == next;
        });
    }

    bool changeMode(WallArea& area, const QString& layout, double roomMode) {
        area.setLayout(layout);
        return shows([&] { return m_host->core.model.room().roomMode() == roomMode; });
    }

    /// Puts the guest on the wall through the picker, as a manager would; a guest whom the mode change kept there is
    /// taken off first.
    bool inviteGuest() {
        m_host->stage.invite();
        bool done = !guestShown() || (pickGuest() && !guestShown());
        done &= pickGuest() && guestShown();
        m_host->stage.picker.close();
        return done;
    }

    bool pickGuest() {
        UserPicker& picker = m_host->stage.picker;
        const auto& items = picker.items();
        const auto guest =
            std::ranges::find_if(items, [this](const PollingItem& item) { return item.user->id() == m_guest->id(); });
        if (guest == items.end())
            return false;
        picker.pick(int(guest - items.begin()));
        return shows([] { return true; });
    }

    bool guestShown() const {
        const WallArea* area = m_host->wall.currentArea();
        return area && area->checkExistVideoUser(m_guest->id());
    }

    bool changeLayout(WallArea& area, const QString& layout) {
        area.setLayout(layout);
        return shows([&] { return area.layoutKey() == layout; });
    }

    /// Lets the change reach the server and come back, runs the steps that follow it, and paints the window.
    bool shows(const std::function<bool()>& done) {
        m_classroom.advance(std::chrono::seconds(3));
        for (int pass = 0; pass < 3; ++pass)
            QApplication::processEvents();
        return done();
    }

    Classroom m_classroom;
    Participant* m_host = nullptr;
    Participant* m_guest = nullptr;
};

} // namespace

SoakRssGrowth measureSoakRssGrowth(int earlyCycles, int cycles) {
    Lesson lesson;
    SoakRssGrowth result{.earlyCycles = earlyCycles, .cycles = cycles, .completed = true};
    for (int cycle = 1; cycle <= cycles; ++cycle) {
        result.completed &= lesson.cycle();
        if (cycle % earlyCycles == 0)
            result.rssTrend.push_back(residentBytes());
        if (cycle == earlyCycles) {
            result.rssEarly = residentBytes();
            result.heapEarly = heapInUse();
            result.widgetsEarly = lesson.widgets();
            result.threadsEarly = threadCount();
        }
    }
    result.rssLate = residentBytes();
    result.heapLate = heapInUse();
    result.widgetsLate = lesson.widgets();
    result.threadsLate = threadCount();
    lesson.screenshot("soak");
    return result;
}

} // namespace parlobox::bench
