#pragma once

#include "devserver/core/Rights.h"
#include "platform/amf/Value.h"

namespace parlobox::devserver {

class Peer;

/// A user who is in a room. Features remember members by id(), since a Member ends with its stay.
struct Member {
    /// The record that everyone is sent: complete, and without the password. Features change it in place.
    Object user;
    Peer* peer = nullptr;

    QString id() const { return user["id"].toString(); }
    Right right() const { return rightOf(user); }
    bool isHost() const { return right() == Right::Host; }
    bool isAdmin() const { return right() == Right::Admin; }
    /// True for the host and administrators too.
    bool isManager() const { return right() >= Right::Manager; }
    /// A manager, or the speaker while he has the floor: who may show files and write and draw on the boards.
    bool presents() const { return isManager() || user["onMic"] == 2; }

    /// `message` holds its type in `red5Type`.
    void send(const Object& message) const;
};

} // namespace parlobox::devserver
