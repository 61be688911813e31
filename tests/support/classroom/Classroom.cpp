/*
 * Lets a test treat networked clients as if each action were synchronous: launch(), login(),
 * remove(), inject() and advance() end by calling settle(). That waits for open requests and
 * connects, then sends round trips until the server's journal stops growing. Meanwhile pump() and
 * pumpUntil() turn the event loop so that the answers can be handled.
 */
#include "tests/support/classroom/Classroom.h"

#include "client/session/Session.h"
#include "platform/net/NetConnection.h"

#include <QCoreApplication>

namespace parlobox {

namespace {

void pump() {
    QCoreApplication::processEvents();
    // processEvents() alone leaves deferred deletions waiting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// Like waitUntil, but without its sleep while answers are coming quickly; a test settles thousands of times.
bool pumpUntil(const std::function<bool()>& condition) {
    for (int pass = 0; pass < 50; ++pass) {
        if (condition())
            return true;
        pump();
    }
    return waitUntil(condition, 60s);
}

std::vector<NetConnection*> connectionsOf(const Participant& participant) {
    const Connections& held = participant.core.model.connections;
    std::vector connections{held.red5NetConnection, held.publishVideoNetConnection, held.videoNetConnection};
    std::erase(connections, nullptr);
    return connections;
}

} // namespace

Classroom::Classroom(const devserver::Options& options) : server(clock, options) {
    EXPECT_EQ(server.error(), "");
}

Classroom::~Classroom() {
    // Destroying the clients here, not with the members, lets pump() run their last events while
    // the server and clock still exist.
    m_participants.clear();
    pump();
}

Participant& Classroom::launch(ParticipantOptions options) {
    if (options.appFolder.isEmpty()) {
        options.appFolder = m_appFolders.filePath(QString::number(m_launched));
        EXPECT_TRUE(server.writeAppDir(options.appFolder));
    }
    // A list keeps references to the other participants valid when one is added or removed. The
    // first gets folder 0 but seed 1, as the count rises in between.
    Participant& participant = m_participants.emplace_back(clock, options, deployment, ++m_launched);
    settle();
    return participant;
}

void Classroom::login(Participant& participant, const QString& account) {
    LoginForm& form = participant.session.loginForm;
    form.roomID = roomID;
    form.account = account;
    form.password = server.account(account).password;
    form.loginAsMember();
    settle();
}

Participant& Classroom::join(const QString& account, ParticipantOptions options) {
    // The tone follows the number of launches so far: 440 for the first, 770 for the fourth, and
    // 440 again for the thirteenth.
    if (!options.media)
        options.media =
            MediaOptions{{"pattern:" + account}, {"tone:" + QString::number(440 + 110 * (m_launched % 12))}, false};
    Participant& participant = launch(std::move(options));
    login(participant, account);
    return participant;
}

void Classroom::remove(Participant& participant) {
    m_participants.remove_if([&](const Participant& each) { return &each == &participant; });
    settle();
}

void Classroom::inject(const QString& red5Type, Object fields) {
    EXPECT_TRUE(server.inject(roomID, fields.set("red5Type", red5Type)));
    settle();
}

void Classroom::settle() {
    // One round trip takes every client's messages to the server, the next brings the results to the others.
    for (int quietTrips = 0; quietTrips < 3;) {
        // The total is taken before the wait, so whatever the answers set off also counts as
        // noise. One noisy trip sets the count back to zero: three quiet ones in a row are needed.
        const auto heard = server.journal().total();
        ASSERT_TRUE(pumpUntil([this] { return !isWaitingForServer(); })) << "A request or connect hangs";
        roundTrip();
        quietTrips = heard == server.journal().total() && !isWaitingForServer() ? quietTrips + 1 : 0;
    }
}

void Classroom::advance(Milliseconds span) {
    // Answers still under way may set timers, which must be on the clock before it moves.
    settle();
    clock.advance(span, [this] {
        const auto heard = server.journal().total();
        // Two turns show whether the timers stirred the server; only then does a full settle
        // follow, which takes at least three trips.
        pump();
        pump();
        if (heard != server.journal().total() || isWaitingForServer())
            settle();
    });
    settle();
}

bool Classroom::isWaitingForServer() const {
    return std::ranges::any_of(m_participants, [](const Participant& participant) {
        return participant.core.http.requestsInFlight() > 0 ||
               std::ranges::any_of(connectionsOf(participant), &NetConnection::connecting);
    });
}

void Classroom::roundTrip() {
    // The server answers a call that it does not know with an error, after all that it sent before. The token is let
    // go with the responder: on that answer, or when the connection ends.
    auto token = std::make_shared<char>();
    // Every responder holds a copy of the token, so this expires when the last one is dropped, or
    // at the reset() below if no connection was asked.
    const std::weak_ptr<char> outstanding = token;
    for (const Participant& participant : m_participants)
        for (NetConnection* connection : connectionsOf(participant))
            if (connection->connected() && connection->nearID().isEmpty())
                connection->call("roundTrip", {}, {.status = [token](const Value&) {}});
    token.reset();
    pump();
    EXPECT_TRUE(pumpUntil([&] { return outstanding.expired(); })) << "A connection does not answer";
}

} // namespace parlobox
