#pragma once

#include "devserver/core/Member.h"
#include "devserver/media/SharedObjects.h"

#include <QHash>

#include <list>
#include <map>
#include <memory>
#include <typeindex>

class QDateTime;

namespace parlobox::devserver {

struct Account;

/// A room of the seed file. It keeps its state for as long as the server runs, also while it is empty.
class Room {
public:
    /// `seed` holds fields of the room record, `password`, `settings` and `roles`.
    explicit Room(const Value& seed);

    /// The record that clients are sent. Features change it in place.
    Object record;
    /// What "roomInfo" tells besides: overrides of the configuration and the entry rules.
    Object settings;
    /// Empty for an open room.
    QString password;
    SharedObjects sharedObjects;

    QString id() const { return record["id"].toString(); }
    /// `endRoomTiming`; 0 for a room without an end.
    double minutesLeft(const QDateTime& now) const;

    /// In the order of joining.
    std::list<Member>& members() { return m_members; }
    const std::list<Member>& members() const { return m_members; }
    Member* member(const QString& userID);
    Member* host();
    /// The member's record, or null when there is no such member.
    Value userRecord(const QString& userID);
    /// The records of all but the administrators, whom nobody sees.
    List listedUsers() const;

    /// The account's record with the role and the bans that it has in this room.
    Object userFor(const Account& account) const;
    /// Keeps the member's role and bans for the next visit.
    void rememberRights(const Member& member);
    /// For an account that is gone.
    void forgetRights(const QString& account) { m_rights.remove(account); }

    /// To every member, the sender included.
    void broadcast(const Object& message) const;

    /// A feature's own state in this room, made on first use.
    template <typename State>
    State& state() {
        std::shared_ptr<void>& slot = m_states[typeid(State)];
        if (!slot)
            slot = std::make_shared<State>();
        return *static_cast<State*>(slot.get());
    }

private:
    std::list<Member> m_members;
    /// By account.
    QHash<QString, Value> m_rights;
    std::map<std::type_index, std::shared_ptr<void>> m_states;
};

class Rooms {
public:
    /// A room that is there already is returned as it is.
    Room& add(const Value& seed);
    Room* find(const QString& id);

    auto begin() { return m_rooms.begin(); }
    auto end() { return m_rooms.end(); }

private:
    std::list<Room> m_rooms;
};

} // namespace parlobox::devserver
