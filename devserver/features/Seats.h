#pragma once

#include "platform/amf/Value.h"

#include <vector>

namespace parlobox::devserver {

struct Member;
class Room;

/// One user's place on the wall.
struct Seat {
    static constexpr char HELD[] = "0";

    QString id;
    /// HELD, or the stamp of the polling step that brought him.
    QString pollingTime = HELD;
    /// From 1; 0 while he has none.
    int slot = 0;

    bool isHeld() const { return pollingTime == HELD; }
};

/// The room's field for the layout of this mode's wall; null for the Train mode.
const char* layoutField(const Value& roomMode);
/// The member behind a wall entry: the user himself, or the owner of a further camera.
Member* ownerOf(Room& room, const QString& id);

/// A view of who is on a room's wall. It keeps the members' records in step.
class Seats {
public:
    explicit Seats(Room& room);

    /// The cells of the room's present layout; none in the Train mode.
    int capacity() const;
    /// By slot.
    const std::vector<Seat>& all() const { return m_seats; }
    const Seat* find(const QString& id) const;
    const Seat* at(int slot) const;

    /// Seats a user in the slot that he asks for or, if that is not to be had, in the lowest free one. One who is
    /// seated keeps his slot and takes the new `pollingTime`. False when the wall is full or he is not in the room.
    bool add(Seat seat);
    void remove(const QString& id);
    /// Empties the wall, and returns who was on it.
    std::vector<Seat> takeAll();

    /// The record that clients are sent; null for a user who is not seated.
    Value record(const QString& id) const;
    List records() const;

private:
    void updateMember(const QString& id);

    Room& m_room;
    std::vector<Seat>& m_seats;
};

} // namespace parlobox::devserver
