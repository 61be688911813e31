#include "client/chat/Chat.h"
#include "client/rollcall/Rollcall.h"
#include "client/session/Session.h"
#include "client/stage/Stage.h"
#include "client/streams/StreamRules.h"
#include "client/streams/Streams.h"
#include "client/vote/Voting.h"
#include "client/wall/Wall.h"
#include "client/whiteboard/Whiteboard.h"
#include "platform/http/Http.h"
#include "platform/net/NetConnection.h"
#include "platform/rtmp/LiveStreams.h"
#include "tests/support/FaultProxy.h"
#include "tests/support/LossyRelay.h"
#include "tests/support/classroom/Classroom.h"

#include <QCoreApplication>

namespace parlobox {
namespace {

enum class Line { Chat, Tunnel, Video, Web, PeerToPeer, Server };
enum class Fault { Cut, Stall, Garbage, Restart };

struct Case {
    const char* roomID;
    Line line;
    Fault fault;
};

void PrintTo(const Case& each, std::ostream* out) {
    static const char* const LINES[]{"Chat", "Tunnel", "Video", "Web", "PeerToPeer", "Server"};
    static const char* const FAULTS[]{"Cut", "Stall", "Garbage", "Restart"};
    *out << "Room" << each.roomID << LINES[int(each.line)] << FAULTS[int(each.fault)];
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

QStringList idsIn(const Value& users) {
    QStringList ids;
    for (const Value& user : users.items())
        ids << user["id"].toString() + ':' + QString::number(user["onMic"].toInt());
    return sorted(ids);
}

QString idOf(const UserPtr& user) {
    return user ? user->id().str() : QString();
}

/// A lesson whose every connection goes through a proxy of its own: the chat (plain or tunnelled), both video
/// connections, and the web calls. The clients' network time-outs run on the room's clock, so a silent connection is
/// given up as soon as the test moves it.
class Faults : public testing::TestWithParam<Case> {
protected:
    FaultProxy chat;
    FaultProxy tunnel;
    FaultProxy video;
    FaultProxy web;
    /// Between the clients and the rendezvous service, and between the clients themselves.
    LossyRelay relay;
    Classroom classroom{{.publicHttpPort = web.port()}};
    devserver::DevServer& server = classroom.server;

    Faults() {
        const quint16 httpPort = server.service().http.port();
        chat.setTarget(server.service().rtmpPort);
        video.setTarget(server.service().rtmpPort);
        tunnel.setTarget(httpPort);
        web.setTarget(httpPort);
        classroom.roomID = GetParam().roomID;
        const QString chatUrl = GetParam().line == Line::Tunnel
                                    ? QString("rtmpt://127.0.0.1:%1/chat").arg(tunnel.port())
                                    : QString("rtmp://127.0.0.1:%1/chat").arg(chat.port());
        server.settings().config.set("rtmptChat", chatUrl);
        server.settings().config.set("rtmptVideo", QString("rtmp://127.0.0.1:%1/video").arg(video.port()));
        if (isPeerToPeer()) {
            relay.setFaults({0, 0});
            server.settings().config.set("rtmptVideoType", "0");
            classroom.deployment.rtmfpVideo =
                QString("rtmfp://127.0.0.1:%1/").arg(relay.standInFor(server.rendezvous().port()));
        }
    }

    static bool isPeerToPeer() { return GetParam().line == Line::PeerToPeer; }

    Participant& join(const QString& account) { return classroom.join(account, {.networkClock = &classroom.clock}); }

    double roomMode() { return server.room(classroom.roomID).record["roomMode"].toNumber(); }

    /// Host, a speaker or a user on the wall, one more in the queue, a second board, a vote and a roll call.
    void setTheScene() {
        Participant& host = join("host");
        Participant& ann = join("ann");
        Participant& bob = join("bob");
        classroom.advance(3s);
        Stage& stage = host.stage;
        if (roomMode() == ROOM_MODE_0) {
            stage.floor.onMicHandle(ann.id());
            classroom.advance(3s);
            bob.stage.pressMicButton();
        } else {
            const bool venue = roomMode() == ROOM_MODE_2;
            host.wall.areas()[venue ? 1 : 0]->setLayout(venue ? "12" : "6");
            classroom.advance(3s);
            (venue ? stage.venue : stage.discuss).hugUpVideoHandle(ann.id(), "1");
        }
        host.whiteboard.tabs.addWBTab();
        startVote(host);
        startRollcall(host);
        classroom.advance(10s);
        devserver::Room& room = server.room(classroom.roomID);
        // Clients that never got into the room fail here rather than further on.
        ASSERT_NE(room.host(), nullptr) << "the host is not in the room";
        const Object snapshot = server.service().chat.snapshot(room, *room.host());
        ASSERT_NE(snapshot["currentVote"]["id"].toString(), "");
        ASSERT_NE(room.record["rollcallID"].toString(), "");
        ASSERT_EQ(snapshot["roomWbPageList"].items().size(), 2);
        if (roomMode() == ROOM_MODE_0) {
            ASSERT_EQ(snapshot["onMicUser"]["id"].toString(), ann.id());
            ASSERT_EQ(room.member(bob.id())->user["onMic"], 1);
        } else {
            ASSERT_THAT(shownIDs(), testing::Contains(ann.id()));
        }
        ASSERT_EQ(agreement(), "") << "before the fault";
    }

    static void startVote(Participant& host) {
        host.session.appMenu.showVote();
        VoteInfo& info = host.voting.uiVoteInfoWin;
        ASSERT_TRUE(info.open());
        const auto typeInto = [](PromptedField& field, const QString& text) {
            field.focusIn();
            field.text = text;
            field.focusOut();
        };
        typeInto(info.title, "Lunch?");
        for (const char* option : {"Soup", "Salad"}) {
            info.addOption();
            typeInto(info.rows().back()->field, option);
        }
        info.mainAction();
    }

    static void startRollcall(Participant& host) {
        host.session.appMenu.showRollcallWin();
        RollcallInfo& window = host.rollcall.uiRollcallInfoWin;
        ASSERT_TRUE(window.open());
        window.countdownText = "600";
        window.toggle();
    }

    FaultProxy& proxyOf(Line line) {
        return line == Line::Chat ? chat : line == Line::Tunnel ? tunnel : line == Line::Video ? video : web;
    }

    int chatConnects() { return int(server.journal().connects("chat").size()); }

    /// Whether the fault takes the chat down, so that it has to connect again. A tunnel outlives the connections that
    /// carry its requests, unless one of them hangs.
    static bool endsTheChat(const Case& which) {
        return which.line == Line::Chat || which.line == Line::Web || which.fault == Fault::Restart ||
               (which.line == Line::Tunnel && which.fault == Fault::Stall);
    }

    void breakLine() {
        const Case& which = GetParam();
        m_chatsBefore = chatConnects();
        if (which.fault == Fault::Restart) {
            server.shutDown();
            passTime(20s);
            ASSERT_TRUE(server.startAgain());
            return;
        }
        if (which.line == Line::PeerToPeer)
            return breakPeerToPeer(which.fault);
        FaultProxy& proxy = proxyOf(which.line);
        ASSERT_GT(proxy.carried(), 0) << "nothing to break";
        switch (which.fault) {
        case Fault::Cut:
            proxy.cut();
            break;
        case Fault::Stall:
            proxy.stall();
            break;
        default:
            proxy.feedGarbage();
        }
        // The web calls that matter most are those of a reconnect.
        if (which.line == Line::Web)
            chat.cut();
    }

    /// Datagrams have no connection to cut: a stall loses all of them for a while, everybody's.
    void breakPeerToPeer(Fault fault) {
        if (fault == Fault::Garbage)
            return relay.feedGarbage(server.rendezvous().port());
        relay.setFaults({.lost = 1, .reordered = 0});
        passTime(60s, false);
        relay.setFaults({0, 0});
    }

    /// Moves the clock by whole seconds, for as long as connections may hang: Classroom::settle() would wait for their
    /// answers. A connect that is under way gets the real time that it needs, since its time-out runs on this clock,
    /// unless it cannot get through anyway.
    void passTime(Milliseconds span, bool connectsGetThrough = true) {
        for (Milliseconds passed = 0s; passed < span; passed += 1s) {
            classroom.clock.advance(1s, [] { QCoreApplication::processEvents(); });
            for (int round = 0; round < 5; ++round)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (connectsGetThrough)
                (void)waitUntil([this] { return !isConnecting(); }, 2s);
        }
    }

    bool isConnecting() {
        return std::ranges::any_of(classroom.participants(), [](Participant& each) {
            const Connections& held = each.model().connections;
            return std::ranges::any_of(
                std::array{held.red5NetConnection, held.publishVideoNetConnection, held.videoNetConnection},
                [](const NetConnection* connection) { return connection && connection->connecting(); });
        });
    }

    bool isBack(Participant& participant) {
        const Connections& connections = participant.model().connections;
        return participant.state() == STATE_VIEW_ROOM && connections.chatConnectOK() && connections.videoConnectOK() &&
               connections.publishVideoConnectOK() && server.room(classroom.roomID).member(participant.id());
    }

    /// What keeps the lesson from going on: a broken connection that a client still holds, a chat that has not
    /// connected again, or a client that is not in the room.
    std::string stillBroken() {
        std::string wrong;
        // An idle connection of the web calls or the tunnel cannot know that it is stalled until it is used.
        for (const FaultProxy* proxy : {&chat, &video})
            if (proxy->harmedAndHeld() > 0)
                wrong += "a broken connection is held; ";
        if (endsTheChat(GetParam()) && chatConnects() == m_chatsBefore)
            wrong += "the chat has not connected again; ";
        for (Participant& each : classroom.participants())
            if (each.core.http.requestsInFlight() > 0)
                wrong += each.id().toStdString() + " waits for a web call; ";
        for (Participant& each : classroom.participants())
            if (!isBack(each))
                wrong += QString("%1 is not back (view %2, chat %3, video %4 %5, member %6, connects %7); ")
                             .arg(each.id())
                             .arg(int(each.state()))
                             .arg(each.model().connections.chatConnectOK())
                             .arg(each.model().connections.videoConnectOK())
                             .arg(each.model().connections.publishVideoConnectOK())
                             .arg(server.room(classroom.roomID).member(each.id()) != nullptr)
                             .arg(std::ranges::count_if(server.journal().connects("chat"),
                                                        [&](const auto& c) { return c.userID == each.id(); }))
                             .toStdString();
        return wrong;
    }

    /// Lets time pass until the lesson can go on; what is still broken after a few minutes.
    std::string recover() {
        for (int second = 0; second < 180; second += 5) {
            if (stillBroken().empty())
                return {};
            passTime(5s);
        }
        return stillBroken();
    }

    /// What a client shows against what the server would tell it if it came in now; "" when they agree.
    std::string disagreement(Participant& participant) {
        devserver::Room& room = server.room(classroom.roomID);
        const devserver::Member* member = room.member(participant.id());
        if (!member)
            return "not in the room";
        const Object snapshot = server.service().chat.snapshot(room, *member);
        const Value& record = snapshot["room"];
        QmliveModelLocator& model = participant.model();
        QStringList wrong;
        const auto expect = [&wrong](const char* what, const QString& shown, const QString& held) {
            if (shown != held)
                wrong << QString("%1 \"%2\" for \"%3\"").arg(what, shown, held);
        };
        expect("mode", QString::number(model.room().roomMode()), record["roomMode"].toString());
        expect("Discuss layout", model.room().roomLayout().str(), record["roomLayout"].toString());
        expect("Venue layout", model.room().videosLayout().str(), record["videosLayout"].toString());
        expect("speaker", idOf(model.live.currentMicUser()), snapshot["onMicUser"]["id"].toString());
        QStringList members;
        for (const UserList::Row& row : model.live.userList.rows())
            members << row->id().str() + ':' + QString::number(toInt(row->onMic()));
        expect("members", sorted(members).join(' '), idsIn(snapshot["roomUserList"]).join(' '));
        QStringList wall;
        for (const UserPtr& user : model.live.videoList)
            wall << idOf(user);
        QStringList heldWall;
        for (const Value& user : snapshot["roomVideoList"].items())
            heldWall << user["id"].toString();
        expect("wall", sorted(wall).join(' '), sorted(heldWall).join(' '));
        expect("boards", QString::number(participant.whiteboard.tabs.boards().size()),
               QString::number(snapshot["roomWbPageList"].items().size()));
        expect("document", model.live.currentShareFile() ? model.live.currentShareFile()->id().str() : QString(),
               snapshot["currentShareFile"]["id"].toString());
        const VotePtr vote = participant.voting.currentVote();
        expect("vote", vote ? vote->id.str() : QString(), snapshot["currentVote"]["id"].toString());
        expect("roll call", model.room().rollcallID().str(), record["rollcallID"].toString());
        return wrong.join("; ").toStdString();
    }

    std::string agreement() {
        std::string wrong;
        for (Participant& each : classroom.participants())
            if (const std::string own = disagreement(each); !own.empty())
                wrong += each.self().name().str().toStdString() + ": " + own + "\n";
        return wrong;
    }

    /// The users that the room's mode puts in sight, as the server holds them.
    QStringList shownIDs() {
        devserver::Room& room = server.room(classroom.roomID);
        QStringList ids;
        if (roomMode() == ROOM_MODE_0) {
            for (const devserver::Member& member : room.members())
                if (member.isHost() || member.user["onMic"] == 2)
                    ids << member.id();
        } else if (const devserver::Member* host = room.host()) {
            const Object snapshot = server.service().chat.snapshot(room, *host);
            for (const Value& user : snapshot["roomVideoList"].items())
                ids << user["id"].toString();
        }
        return sorted(ids);
    }

    Participant* participantOf(const QString& id) {
        for (Participant& each : classroom.participants())
            if (each.id() == id)
                return &each;
        return nullptr;
    }

    /// Waits on real time for media, while the room's clock goes on too: a view starts playing a moment after a
    /// publisher has begun.
    bool waitWithTime(const std::function<bool()>& condition) {
        for (int step = 0; step < 60; ++step) {
            if (condition())
                return true;
            classroom.advance(500ms);
            if (waitUntil(condition, 250ms))
                return true;
        }
        return false;
    }

    /// Each user in sight publishes, and every other client shows and plays him.
    void expectStreamsFlow() {
        // Peers send to each other, and the server carries nothing.
        QStringList expected;
        for (const QString& id : shownIDs())
            if (Participant* shown = participantOf(id); shown && !isPeerToPeer())
                expected << streamName(shown->model(), shown->self());
        expected.sort();
        EXPECT_TRUE(waitWithTime([&] { return sorted(server.service().video.streams()->names()) == expected; }))
            << sorted(server.service().video.streams()->names()).join(' ').toStdString() << " for "
            << expected.join(' ').toStdString();
        for (Participant& viewer : classroom.participants()) {
            for (const QString& id : shownIDs()) {
                if (id == viewer.id())
                    continue;
                VideoView* view = viewOf(viewer, id);
                ASSERT_NE(view, nullptr) << viewer.id().toStdString() << " does not show " << id.toStdString();
                int frames = 0;
                QObject::connect(&view->picture(), &VideoViewer::frameChanged, &view->picture(), [&] { ++frames; });
                EXPECT_TRUE(waitWithTime([&] { return frames >= 3; }))
                    << viewer.id().toStdString() << " plays nothing of " << id.toStdString();
                QObject::disconnect(&view->picture(), &VideoViewer::frameChanged, &view->picture(), nullptr);
            }
        }
    }

    static VideoView* viewOf(Participant& viewer, const QString& id) {
        Wall& wall = viewer.wall;
        if (WallArea* area = wall.currentArea()) {
            for (const auto& cell : area->cells())
                if (cell->shows(id))
                    return &cell->minVideo;
            return nullptr;
        }
        for (Tile* tile : {static_cast<Tile*>(&wall.serverVideoView), static_cast<Tile*>(&wall.micVideoView)})
            if (tile->shows(id))
                return &tile->minVideo;
        return nullptr;
    }

    void expectChatBothWays(Participant& host, Participant& ann) {
        for (auto [from, to] : {std::pair{&host, &ann}, std::pair{&ann, &host}}) {
            const QString text = "from " + from->id();
            from->chat.sendMessage(text);
            classroom.settle();
            EXPECT_TRUE(std::ranges::any_of(to->chat.rows(), [&](const ChatRowPtr& row) {
                return row->kind == ChatRow::Kind::Other && row->content == text;
            })) << to->id().toStdString();
        }
    }

    /// The host draws on his board, and the speaker, where there is one, on hers; each stroke reaches the other.
    void expectWhiteboardBothWays(Participant& host, Participant& ann) {
        std::vector<std::pair<Participant*, Participant*>> ways{{&host, &ann}};
        if (ann.model().live.wbControlEnabled())
            ways.emplace_back(&ann, &host);
        for (auto [from, to] : ways) {
            Board* drawn = from->whiteboard.tabs.current();
            Board* seen = to->whiteboard.tabs.current();
            ASSERT_TRUE(drawn && seen);
            ASSERT_EQ(drawn->wbID, seen->wbID);
            const std::size_t before = seen->whiteBoardUtil.drawing.entries().size();
            from->whiteboard.toolbar.selectTool(tool::LINE);
            drawn->strokes().press({100, 100});
            drawn->strokes().move({200, 150});
            drawn->strokes().release({200, 150});
            classroom.settle();
            EXPECT_EQ(seen->whiteBoardUtil.drawing.entries().size(), before + 1) << to->id().toStdString();
        }
    }

    int m_chatsBefore = 0;
};

TEST_P(Faults, TheLessonGoesOnByItself) {
    ASSERT_NO_FATAL_FAILURE(setTheScene());

    ASSERT_NO_FATAL_FAILURE(breakLine());
    ASSERT_EQ(recover(), "");
    classroom.advance(15s);

    EXPECT_EQ(agreement(), "");
    Participant& host = classroom.participants().front();
    Participant& ann = *std::next(classroom.participants().begin());
    expectStreamsFlow();
    expectChatBothWays(host, ann);
    expectWhiteboardBothWays(host, ann);
}

std::vector<Case> allCases() {
    std::vector<Case> cases;
    for (const char* roomID : {"101", "201", "301"}) {
        for (Line line : {Line::Chat, Line::Tunnel, Line::Video, Line::Web})
            for (Fault fault : {Fault::Cut, Fault::Stall, Fault::Garbage})
                cases.push_back({roomID, line, fault});
        for (Fault fault : {Fault::Stall, Fault::Garbage})
            cases.push_back({roomID, Line::PeerToPeer, fault});
        cases.push_back({roomID, Line::Server, Fault::Restart});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(, Faults, testing::ValuesIn(allCases()), [](const testing::TestParamInfo<Case>& info) {
    std::ostringstream name;
    PrintTo(info.param, &name);
    return name.str();
});

} // namespace
} // namespace parlobox
