/*
 * Runs a long series of random actions on one room and stops at the first state in which
 * disagreement() reports anything. act() picks a participant and an action, performs it through a
 * client, an injected event or a dropped connection, and returns a description; the test keeps
 * these so that a failure can name what led to it. The choices come from one generator, so adding
 * or reordering a draw changes the series after it.
 */
#include "StageRoom.h"
#include "client/session/Session.h"
#include "client/stage/Stage.h"
#include "client/wall/Wall.h"

#include <random>

namespace parlobox {
namespace {

const QStringList DISCUSS_LAYOUTS{"1", "4", "6", "9", "16"};
const QStringList VENUE_LAYOUTS{"1", "2", "4", "6", "8", "9", "12", "15", "16", "20", "25", "45"};
const QStringList ACCOUNTS{"ann", "bob", "carol", "dave", "erin", "frank", "grace", "hugo"};

/// Under the sanitizers each step takes some ten times as long, and the whole series outlasted the test's time limit
/// beside the other tests; its first thousand steps still take every action many times.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int STEPS = 1000;
#else
constexpr int STEPS = 3000;
#endif

/// Random stage actions among five clients, the host's one of them. After each, once the delays have run out, the
/// clients must agree on the wall, and the server must carry the streams of exactly those shown.
class RandomStage : public StageRoom {
protected:
    // A fixed seed repeats the same series on each run, so a failure can be reproduced; another
    // standard library may turn the numbers into other choices.
    std::mt19937 random{20261229};

    // Yields 0 to bound - 1, so below(2) is a coin toss. bound must be at least 1.
    int below(int bound) { return std::uniform_int_distribution(0, bound - 1)(random); }
    template <typename T>
    const T& any(const QList<T>& list) {
        // The reference points into list, which must not be empty and must outlive its use.
        return list[below(int(list.size()))];
    }

    std::vector<Participant*> attendees() {
        std::vector<Participant*> all;
        for (Participant& each : classroom.participants())
            if (&each != &host())
                all.push_back(&each);
        return all;
    }
    Participant& anyone() {
        std::vector<Participant*> all = attendees();
        // The host comes up a quarter of the time and the others share the rest: with four of
        // them, three in sixteen each. The check for an empty list also keeps below(0) from being
        // called.
        return below(4) == 0 || all.empty() ? host() : *all[below(int(all.size()))];
    }
    QString freeAccount() {
        QStringList free = ACCOUNTS;
        for (Participant* each : attendees())
            free.removeAll(each->session.loginForm.account());
        return any(free);
    }

    /// Returns what it did, for the trace.
    QString act() {
        Participant& who = anyone();
        Stage& stage = host().stage;
        const double roomMode = host().model().room().roomMode();
        // Mode 0 falls to the discuss seating as well, so users are also called up while that wall
        // is not the current one.
        Seating& seating = roomMode == ROOM_MODE_2 ? stage.venue : stage.discuss;
        // Cases 0 and 1, and 5 and 6, share a body and so come up twice as often as the rest: two
        // chances in seventeen.
        switch (below(17)) {
        case 0:
        case 1:
            who.stage.pressMicButton();
            return "mic button of " + who.id();
        case 2:
            who.stage.pressVenueButton();
            return "venue button of " + who.id();
        case 3:
            stage.floor.onMicHandle(who.id());
            return "floor to " + who.id();
        case 4:
            stage.floor.downMic(who.id());
            return "floor from " + who.id();
        case 5:
        case 6:
            seating.hugUpVideoHandle(who.id(), below(2) ? "1" : "");
            return "up " + who.id();
        case 7:
            seating.hugDownVideoHandle(who.id(), who.self().name());
            return "down " + who.id();
        case 8: {
            const int mode = below(3);
            if (mode == 0)
                stage.arrangement.requestTrainMode();
            else
                host().wall.areas()[mode - 1]->setLayout(any(mode == 1 ? DISCUSS_LAYOUTS : VENUE_LAYOUTS));
            return "mode " + QString::number(mode);
        }
        case 9:
            if (host().model().room().pollingFlag() == 1) {
                host().wall.polling.endPolling();
                return "end polling";
            }
            host().wall.polling.show();
            host().wall.polling.selectAll();
            host().wall.polling.setPollingLength(10);
            host().wall.polling.startPolling();
            host().wall.polling.close();
            return "start polling";
        case 10:
            classroom.inject("autoMicEvent", {{"autoMic", below(2)}});
            return "automatic mic";
        case 11: {
            const char* ban = below(2) ? "limitVideoEvent" : "limitAudioEvent";
            classroom.inject(ban, {{"userID", who.id()}, {"limit", below(2)}, {"operatorType", "isServer"}});
            return QString(ban) + " " + who.id();
        }
        case 12:
            // Joins happen only below four attendees, so at most three of the eight accounts are
            // taken and freeAccount() has one to give. At four the chosen user leaves instead,
            // unless it is the host.
            if (attendees().size() < 4) {
                join(freeAccount());
                return "join";
            }
            if (&who != &host()) {
                // The id is copied first, as the text is built after who has left.
                const QString id = who.id();
                leave(who);
                return "leave " + id;
            }
            return "nothing";
        case 13: {
            // Whole walls and drags come from elsewhere: this client never sends them.
            List users;
            for (Participant& each : classroom.participants()) {
                Object user = toValue(each.self()).object();
                // About half the users are placed, in cells 1 to 8 drawn independently: two may
                // get the same cell, or a number beyond a small grid, and the clients must still
                // settle on one wall.
                if (below(2))
                    users.push_back(user.set("videoIndex", below(8) + 1).set("pollingTime", "0"));
            }
            classroom.inject(roomMode == ROOM_MODE_2 ? "holdVideosEvent" : "hugVideosEvent", {{"users", users}});
            return "whole wall";
        }
        case 14:
            classroom.inject("dragVideoEvent", {{"dragUser", toValue(who.self())}, {"targetNum", below(8) + 1}});
            return "drag " + who.id();
        case 15:
            classroom.server.dropVideo(who.id());
            classroom.advance(40s);
            return "drop video of " + who.id();
        default:
            classroom.server.dropChat(who.id());
            classroom.advance(40s);
            return "drop " + who.id();
        }
    }
};

TEST_F(RandomStage, ClientsAgreeOnTheWallAndItsStreams) {
    join("host", "101");
    for (int count = 0; count < 4; ++count)
        join(ACCOUNTS[count]);
    wait();
    QStringList done;
    for (int step = 0; step < STEPS; ++step) {
        done << act();
        classroom.advance(4s);
        const std::string wrong = disagreement();
        // mid() keeps the last twelve actions: after 3 steps it starts at 0, after 20 at 8. ASSERT
        // ends the run, since later steps would build on a broken state.
        ASSERT_EQ(wrong, "") << "after: " << done.mid(std::max(0, int(done.size()) - 12)).join(", ").toStdString();
    }
}

} // namespace
} // namespace parlobox
