#pragma once

#include "devserver/DevServer.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Testing.h"
#include "tests/support/classroom/Participant.h"

#include <list>

namespace parlobox {

/// The development server and any number of clients in one process, over real sockets, on a clock that moves only
/// when told to. Network time-outs and media run on real time.
class Classroom {
public:
    Classroom() : Classroom(devserver::Options{}) {}
    explicit Classroom(const devserver::Options& options);
    ~Classroom();

    ManualClock clock;
    devserver::DevServer server;
    /// The room that join() enters and inject() speaks to.
    QString roomID = "101";
    Deployment deployment = Deployment::builtIn();

    /// Starts a client with the server's present settings, and waits for its first screen.
    Participant& launch(ParticipantOptions options = {});
    /// Logs in with a seeded account's password, and waits for whatever follows.
    void login(Participant& participant, const QString& account);
    /// Both of the above. The room's delayed steps have not run yet: see advance().
    Participant& join(const QString& account, ParticipantOptions options = {});
    /// Ends a client as a crash would.
    void remove(Participant& participant);

    /// Sends a room message as the service itself, and settles.
    void inject(const QString& red5Type, Object fields = {});
    /// Returns when every request is answered and every room message has arrived, with all that they set off.
    void settle();
    /// Moves the clock, settling after each timer that talks to the server.
    void advance(Milliseconds span);

    std::list<Participant>& participants() { return m_participants; }

private:
    bool isWaitingForServer() const;
    void roundTrip();

    QTemporaryDir m_appFolders;
    std::list<Participant> m_participants;
    quint32 m_launched = 0;
};

/// The base of tests that need a room.
class ClassroomTest : public testing::Test {
protected:
    Classroom classroom;
};

} // namespace parlobox
