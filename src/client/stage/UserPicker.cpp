/*
 * Keeps a list of rows copied from the room's user list and marks in it the speaker, or the users
 * held on a wall. The mode given to show() decides, through seating(), whether a pick goes to a
 * wall or to the floor. Marks come from the stage by way of follow(); a seat pick also sets its
 * mark at once, ahead of the stage, until the next follow() overwrites it. Opening and reloading
 * list the rows anew, while single joins and leaves touch just their own rows.
 */
#include "client/stage/UserPicker.h"

#include "client/stage/Floor.h"
#include "client/stage/Seating.h"
#include "client/stage/StageContext.h"
#include "client/stage/StageEvents.h"
#include "client/wall/Wall.h"

#include <algorithm>

namespace parlobox {

namespace {

auto rowOf(const Text& id) {
    return [id](const PollingItem& item) { return item.user->id() == id; };
}

} // namespace

UserPicker::UserPicker(StageContext& stage, Floor& floor, std::array<Seating*, 2> seatings)
    : m_stage(stage), m_floor(floor), m_seatings(seatings) {
    // A change of layout marks the present rows again but adds or drops none.
    for (WallArea* area : stage.wall.areas()) {
        connect(area, &WallArea::layoutChanged, this, &UserPicker::resetSelect);
        connect(area, &WallArea::pickerRequested, this, [this, area] { show(area->kind.roomMode); });
    }
    // Each step of the rotation ends by rebuilding the user list.
    connect(&stage.live.userList, &UserList::modelReset, this, &UserPicker::resetSelect);
    connect(&stage.core.stay, &Stay::ended, this, &UserPicker::close);
    observe(this, stage.live.currentMicUser, [this](const UserPtr&) { resetSelect(); });
}

// Counts marks set by a pick as well, before the stage shows them, so quick picks in a row cannot
// overrun the limit.
int UserPicker::markedCount() const {
    return int(std::ranges::count(m_items, true, &PollingItem::selectFlag));
}

int UserPicker::limit() const {
    return seating() ? seating()->limit() : 1;
}

// The mode must be set before fill(), since both the choice of rows and their marks depend on
// seating(), which reads it.
void UserPicker::show(double roomMode) {
    m_roomMode = roomMode;
    fill();
    m_open = true;
    emit shown();
}

void UserPicker::close() {
    m_open = false;
    m_items.clear();
    m_listed.clear();
    emit itemsReset();
}

// A wall's picker stays open while that wall is current, the Train mode's while no wall is.
void UserPicker::closeUnlessCurrent() {
    if (seating() ? !seating()->isCurrent() : m_stage.wall.currentArea() != nullptr)
        close();
}

void UserPicker::pick(int index) {
    if (index < 0 || index >= std::ssize(m_items))
        return;
    if (Seating* wall = seating())
        toggleSeat(*wall, m_items[index]);
    else
        pickSpeaker(m_items[index].user->id());
    // Sent after a refused pick too. A speaker's mark does not change here, but when
    // currentMicUser does.
    emit itemsChanged();
}

void UserPicker::ok() {
    Seating* wall = seating();
    if (!isOpen() || !wall || !wall->kind.selectOneKey)
        return;
    Users users;
    for (const PollingItem& item : m_items) {
        if (!item.selectFlag)
            continue;
        // The cell's record knows the user's place, which the list's row may not.
        const UserPtr shown = wall->area.getVideoUser(item.user->id());
        users.push_back(shown ? shown : item.user);
    }
    // The same key switches this confirm on for a wall and names the message shown when nobody is
    // marked.
    if (users.empty())
        return m_stage.toast(wall->kind.selectOneKey);
    // With a limit of 4, four users pass; five bring the message, and the picker stays open with
    // its marks.
    if (std::ssize(users) > wall->limit())
        return m_stage.toast(wall->kind.fullKey, wall->kind.limit(m_stage.wall));
    const User& self = m_stage.self();
    m_stage.core.bus.dispatch(wall->kind.wholeWall,
                              HugVideosEvent{.operatorID = self.id(), .operatorType = self.userType(), .users = users});
    close();
}

void UserPicker::addUser(const UserPtr& user) {
    if (!isOpen() || !user || !isListed(*user) || m_listed.contains(user->id().str()))
        return;
    m_listed.insert(user->id().str());
    // The row gets a copy because follow() writes pollingTime into it, which must not reach the
    // room's record.
    follow(m_items.emplace_back(PollingItem{user->copy()}));
    emit itemAdded();
}

void UserPicker::removeUser(const Text& id) {
    if (!m_listed.remove(id.str()))
        return;
    // fill() lists a user once for each of his connections.
    for (auto item = std::ranges::find_if(m_items, rowOf(id)); item != m_items.end();
         item = std::ranges::find_if(m_items, rowOf(id))) {
        // The index is taken before the erase and searched anew each time, as erasing invalidates
        // the iterator. Removing A from the rows A, B, A reports 0 and then 1.
        emit itemRemoving(int(item - m_items.begin()));
        m_items.erase(item);
        emit itemRemoved();
    }
}

void UserPicker::changeSelectAndPollingTime(const Text& id) {
    if (const auto item = std::ranges::find_if(m_items, rowOf(id)); item != m_items.end()) {
        follow(*item);
        emit itemsChanged();
    }
}

void UserPicker::reload() {
    closeUnlessCurrent();
    if (isOpen())
        fill();
}

Seating* UserPicker::seating() const {
    for (Seating* seating : m_seatings)
        if (seating->area.kind.roomMode == roomMode())
            return seating;
    return nullptr;
}

void UserPicker::fill() {
    m_items.clear();
    m_listed.clear();
    for (const UserList::Row& row : m_stage.live.userList.rows()) {
        if (isListed(*row)) {
            // The set holds an id once, however many rows it has. It must be filled and cleared
            // together with the rows, because addUser() and removeUser() trust it instead of
            // searching.
            m_listed.insert(row->id().str());
            follow(m_items.emplace_back(PollingItem{row->copy()}));
        }
    }
    emit itemsReset();
}

bool UserPicker::isListed(const User& user) const {
    return seating() || user.isUser();
}

void UserPicker::follow(PollingItem& item) const {
    const Seating* wall = seating();
    const UserPtr shown = wall ? wall->area.getVideoUser(item.user->id()) : nullptr;
    item.user->pollingTime = shown ? shown->pollingTime() : Text("");
    // isHeld() is handed the row's copy, so pollingTime is brought up to date first.
    item.selectFlag = wall ? isHeld(*item.user) : hasID(m_stage.live.currentMicUser(), item.user->id());
}

void UserPicker::resetSelect() {
    for (PollingItem& item : m_items)
        follow(item);
    emit itemsChanged();
}

// Recording bars giving the floor, but not taking it away.
void UserPicker::pickSpeaker(const Text& id) {
    if (hasID(m_stage.live.currentMicUser(), id))
        m_floor.downMicHandle(id);
    else if (!m_stage.refuseWhileRecording())
        m_floor.onMicHandle(id);
}

void UserPicker::toggleSeat(Seating& seating, PollingItem& item) {
    const User& user = *item.user;
    // A user who is on the wall by polling and not held there is left alone: a pick neither takes
    // him down nor holds him.
    const bool polled = !user.pollingTime().isEmpty() && !isHeld(user);
    if (polled)
        return;
    // The exchange clears the mark before the call. In the other branch the row is still unmarked,
    // so markedCount() counts the others alone, and the mark becomes whatever hugUpVideoHandle()
    // returns.
    if (std::exchange(item.selectFlag, false))
        seating.hugDownVideoHandle(user.id(), user.name());
    else if (!m_stage.refuseWhileRecording() && !seating.refuseIfFull(markedCount(), user.id()))
        item.selectFlag = seating.hugUpVideoHandle(user.id(), "1");
}

} // namespace parlobox
