#pragma once

#include "tests/support/classroom/Classroom.h"

namespace parlobox {

/// A room in which users go on and off stage. The checks hold for every client, once the delays have run out.
class StageRoom : public ClassroomTest {
protected:
    /// Enters a seeded room: its mode and its automatic mic come from the seed.
    Participant& join(const QString& account, const QString& roomID = {});
    void leave(Participant& participant);
    /// Lets the room's delayed steps run, such as a publish that waits for its connection.
    void wait();

    Participant& host();
    Participant& named(const QString& account);

    /// Who the tiles or cells of the room's mode show, by cell: "ann - bob" ("-" for an empty cell).
    static QString seating(Participant& participant);
    /// The ids of those shown, sorted; clones are shown as their owners' further cameras and left out.
    static QStringList shownIDs(Participant& participant);
    /// That every client shows the same users in the same places, and the server carries the streams of exactly those
    /// users. Returns what went wrong, or "".
    std::string disagreement();
    /// The stream names that the server carries now.
    QStringList liveStreams();

    // Manager actions from the host's client.
    void giveFloor(Participant& to);
    void putOnWall(Participant& who);
    void takeOffWall(Participant& who);
    void changeMode(double roomMode, const QString& layout = {});

private:
    std::map<QString, Participant*> m_accounts;
};

#define EXPECT_AGREED() EXPECT_EQ(disagreement(), "")

} // namespace parlobox
