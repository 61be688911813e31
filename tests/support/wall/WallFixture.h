#pragma once

#include "client/wall/Wall.h"
#include "tests/support/streams/StreamsFixture.h"

namespace parlobox {

/// A wall on the streams of user "7", who hosts and manages the room.
class WallFixture : public StreamsFixture {
protected:
    WallFixture();

    static UserPtr seated(const QString& id, double slot, const Text& pollingTime = "0");

    /// As a snapshot would. The user list holds the own user and "a" to "f".
    void enter(double roomMode, const Text& layout = "", const Users& videoList = {});
    void becomeAttendee();
    void receive(const char* red5Type, Object fields = {});
    /// The room messages sent since the last time.
    List takeSent();
    /// Who is in each cell of the current wall, "-" for nobody: "a - b -".
    QString seating();

    Wall wall{core, streams};
    WallArea& discuss = wall.uiVideoLayoutArea;
    WallArea& venue = wall.uiVideosLayoutArea;
    QStringList toasts;
    QStringList systemLines;
};

/// The ids, joined by spaces.
QString idsOf(const Users& users);

} // namespace parlobox
