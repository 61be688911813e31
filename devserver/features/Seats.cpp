/*
 * Seats live in a vector in the room's own state, sorted by slot, so every view of one room works
 * on the same data. Adding, removing and emptying all end in updateMember, which writes the wall
 * fields into the user record of the member concerned, while record merges the same fields afresh
 * for sending.
 */
#include "devserver/features/Seats.h"

#include "devserver/core/Records.h"
#include "devserver/core/Room.h"

#include <algorithm>

namespace parlobox::devserver {

namespace {

constexpr char SUFFIX_CLONE[] = "@_@";

Object wallFields(const Seat* seat) {
    return {{"videoFlag", seat ? 1 : 0},
            {"videoIndex", seat ? seat->slot : 0},
            {"pollingTime", seat ? seat->pollingTime : ""}};
}

} // namespace

const char* layoutField(const Value& roomMode) {
    if (roomMode == 1)
        return "roomLayout";
    return roomMode == 2 ? "videosLayout" : nullptr;
}

// An id without the separator comes back whole; "7@_@1" gives "7".
Member* ownerOf(Room& room, const QString& id) {
    return room.member(id.section(SUFFIX_CLONE, 0, 0));
}

Seats::Seats(Room& room) : m_room(room), m_seats(room.state<std::vector<Seat>>()) {}

int Seats::capacity() const {
    const char* field = layoutField(m_room.record["roomMode"]);
    return field ? m_room.record[field].toInt() : 0;
}

const Seat* Seats::find(const QString& id) const {
    const auto found = std::ranges::find(m_seats, id, &Seat::id);
    return found == m_seats.end() ? nullptr : &*found;
}

const Seat* Seats::at(int slot) const {
    const auto found = std::ranges::find(m_seats, slot, &Seat::slot);
    return found == m_seats.end() ? nullptr : &*found;
}

bool Seats::add(Seat seat) {
    const Member* owner = ownerOf(m_room, seat.id);
    if (!owner || owner->isAdmin())
        return false;
    // The old seat goes before the count is taken, so that on a full wall he is not refused for
    // the place he holds himself, and his slot is free again when it is tested below.
    if (const Seat* present = find(seat.id)) {
        seat.slot = present->slot;
        remove(seat.id);
    }
    if (std::ssize(m_seats) >= capacity())
        return false;
    if (seat.slot < 1 || seat.slot > capacity() || at(seat.slot)) {
        // The loop ends within the capacity, since fewer seats than that are taken: with slots 1,
        // 2 and 4 occupied it stops at 3.
        for (seat.slot = 1; at(seat.slot);)
            ++seat.slot;
    }
    m_seats.insert(std::ranges::upper_bound(m_seats, seat.slot, {}, &Seat::slot), seat);
    updateMember(seat.id);
    return true;
}

void Seats::remove(const QString& id) {
    // A copy, since `id` may live in the seat that goes.
    const QString leaver = id; // NOLINT(performance-unnecessary-copy-initialization)
    std::erase_if(m_seats, [&](const Seat& seat) { return seat.id == leaver; });
    updateMember(leaver);
}

std::vector<Seat> Seats::takeAll() {
    // The wall is emptied before the records are updated, since updateMember looks each user up
    // and must find him gone.
    std::vector<Seat> former = std::exchange(m_seats, {});
    for (const Seat& seat : former)
        updateMember(seat.id);
    return former;
}

Value Seats::record(const QString& id) const {
    const Seat* seat = find(id);
    const Member* owner = ownerOf(m_room, id);
    if (!seat || !owner)
        return nullptr;
    return merged(owner->user, wallFields(seat)).set("id", id);
}

List Seats::records() const {
    List users;
    for (const Seat& seat : m_seats)
        users.push_back(record(seat.id));
    return users;
}

void Seats::updateMember(const QString& id) {
    if (Member* member = m_room.member(id))
        member->user = merged(member->user, wallFields(find(id)));
}

} // namespace parlobox::devserver
