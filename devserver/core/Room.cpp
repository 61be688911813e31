/*
 * Holds the rooms and, in each, its members, its record and the rights that outlast a visit. A
 * seed is laid over the default record; later, userFor() combines an account with its rights in
 * the room, and rememberRights() stores them by account for the next time. Members and rooms sit
 * in std::list, so the pointers that the lookups return stay valid while other entries come and
 * go.
 */
#include "devserver/core/Room.h"

#include "devserver/core/Accounts.h"
#include "devserver/core/Records.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace parlobox::devserver {

namespace {

// Compares through the item's own id(), so it serves members and rooms alike; null when no id
// matches.
template <typename Item>
Item* findByID(std::list<Item>& items, const QString& id) {
    const auto found = std::ranges::find(items, id, &Item::id);
    return found == items.end() ? nullptr : &*found;
}

// What is remembered between visits. `purviewFlag` is left out because userFor() derives it from
// `roomAdmin`.
Object rightsOf(const Member& member) {
    return pick(member.user,
                {"userType", "roomAdmin", "limitManageFlag", "limitVideoFlag", "limitAudioFlag", "limitMessageFlag"});
}

} // namespace

Room::Room(const Value& seed)
    : record(defaultRoom()), settings(seed["settings"].object()), password(seed["password"].toString()) {
    // Only fields of the default record are taken from the seed. `password`, `settings` and
    // `roles` are not among them, so they stay out of the record that clients are sent.
    adoptAll(record, seed);
    for (const auto& [account, rights] : seed["roles"].object())
        m_rights.insert(account, rights);
}

// Rounds up: 61 seconds left are 2 minutes. The division is done in double, as whole numbers would
// give 1 before ceil() could act. An empty or unreadable end time is invalid and gives 0; a time
// well past gives a negative count.
double Room::minutesLeft(const QDateTime& now) const {
    const QDateTime end = QDateTime::fromString(record["endRoomTime"].toString(), "yyyy-MM-dd HH:mm:ss");
    // Whole minutes: the client gives its warning only when the countdown meets its step exactly.
    return end.isValid() ? std::ceil(static_cast<double>(now.secsTo(end)) / 60) : 0;
}

Member* Room::member(const QString& userID) {
    return findByID(m_members, userID);
}

Member* Room::host() {
    const auto found = std::ranges::find_if(m_members, &Member::isHost);
    return found == m_members.end() ? nullptr : &*found;
}

Value Room::userRecord(const QString& userID) {
    const Member* found = member(userID);
    return found ? Value(found->user) : Value(nullptr);
}

List Room::listedUsers() const {
    List users;
    for (const Member& member : m_members) {
        if (!member.isAdmin())
            users.emplace_back(member.user);
    }
    return users;
}

Object Room::userFor(const Account& account) const {
    const auto present = std::ranges::find(m_members, account.id(), &Member::id);
    Object user = account.user;
    // Somebody who is in the room already has his current rights there, which may be newer than
    // the remembered ones, so those count first.
    adoptAll(user, present != m_members.end() ? Value(rightsOf(*present)) : m_rights.value(user["account"].toString()));
    // Hosts and administrators are managers whatever the stored rights say. This has to come
    // before `purviewFlag` is copied from `roomAdmin`.
    if (rightOf(user) >= Right::Host)
        user.set("roomAdmin", 1);
    return user.set("purviewFlag", user["roomAdmin"]);
}

void Room::rememberRights(const Member& member) {
    m_rights[member.user["account"].toString()] = rightsOf(member);
}

void Room::keepOut(const QString& userID, const QDateTime& until) {
    m_keptOut.insert(userID, until);
}

bool Room::keepsOut(const QString& userID, const QDateTime& now) {
    const auto found = m_keptOut.find(userID);
    if (found == m_keptOut.end())
        return false;
    // The end itself is no longer kept out: at `now` equal to `until` the entry is dropped and the
    // user may enter.
    if (now < *found)
        return true;
    m_keptOut.erase(found);
    return false;
}

void Room::broadcast(const Object& message) const {
    for (const Member& member : m_members)
        member.send(message);
}

Room& Rooms::add(const Value& seed) {
    Room* known = find(seed["id"].toString());
    return known ? *known : m_rooms.emplace_back(seed);
}

Room* Rooms::find(const QString& id) {
    return findByID(m_rooms, id);
}

} // namespace parlobox::devserver
