#pragma once

#include "devserver/core/Room.h"

namespace parlobox::devserver {

/// A room message on its way through the server. A handler that sends nothing drops it.
struct RoomMessage {
    Room& room;
    /// Null for an injected message.
    Member* sender;
    /// Free of passwords, and with a truthful `operatorType`. Amend it, then broadcast().
    Object body;

    QString type() const { return body["red5Type"].toString(); }
    const Value& operator[](QAnyStringView field) const { return body[field]; }

    /// Right::Server for an injected message.
    Right right() const { return sender ? sender->right() : Right::Server; }
    /// The member named by `userID`, or else by the id of `user`; null when that is nobody in the room.
    Member* target() const {
        const QString userID = body["userID"].toString();
        return room.member(userID.isEmpty() ? body["user"]["id"].toString() : userID);
    }
    /// Users act for themselves, and managers for anyone.
    bool mayActFor(const Member& member) const { return sender == &member || right() >= Right::Manager; }

    void broadcast() const { room.broadcast(body); }
};

} // namespace parlobox::devserver
