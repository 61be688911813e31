/*
 * Runs a rotation of users through the wall's cells, and the window in which they are ticked. The
 * window's tiles exist from show() to close(); the rotation is built from the ticked ones and
 * outlives the window. On the host's client the ticker calls executeTask(), which at the start of
 * an interval has polling() take the next users from m_pollingIndex on, stamp them and dispatch
 * them. Changes of the user list flow back into the records of both lists.
 */
#include "client/wall/Polling.h"

#include "client/core/Core.h"
#include "client/wall/Wall.h"
#include "client/wall/WallEvents.h"

#include <QSet>

#include <algorithm>

namespace parlobox {

namespace {

/// The user list's order without the microphone queue, which has no say in the rotation.
bool turnBefore(const User& a, const User& b) {
    if (const int order = a.userType().str().compare(b.userType().str()))
        return order < 0;
    // The minus signs put a higher roomAdmin first, while for visitor the lower number leads.
    for (const auto order : {compareNumbers(-a.roomAdmin(), -b.roomAdmin()), compareNumbers(a.visitor(), b.visitor())})
        if (order != 0)
            return order < 0;
    return std::tie(a.clientID().str(), a.id().str()) < std::tie(b.clientID().str(), b.id().str());
}

auto findUser(Users& users, const Text& id) {
    return std::ranges::find_if(users, [&](const UserPtr& user) { return user->id() == id; });
}

auto findItem(std::vector<PollingItem>& items, const Text& id) {
    return std::ranges::find_if(items, [&](const PollingItem& item) { return item.user->id() == id; });
}

void removeFirst(Users& users, const Text& id) {
    if (const auto found = findUser(users, id); found != users.end())
        users.erase(found);
}

void copyBans(User& target, const User& row) {
    for (const auto flag : {&User::limitVideoFlag, &User::limitAudioFlag, &User::limitMessageFlag})
        target.*flag = row.*flag;
}

} // namespace

Polling::Polling(Core& core, Wall& wall) : m_core(core), m_wall(wall) {
    connect(&core.ticker, &Ticker::executeTask, this, &Polling::executeTask);
    connect(&core.model.live.userList, &UserList::dataChanged, this, &Polling::followUserList);
    connect(&core.model.live.userList, &UserList::modelReset, this, &Polling::followUserList);
}

void Polling::show() {
    m_pollingList.clear();
    // The tiles get copies of the rows. A rotation begun in an earlier window keeps its older
    // records, so tiles and rotation are matched by id and not by pointer.
    for (const UserList::Row& row : m_core.model.live.userList.rows())
        m_pollingList.push_back({row->copy()});
    emit itemsReset();
    resetSelect();
    m_open = true;
}

void Polling::close() {
    m_open = false;
    m_pollingList.clear();
    emit itemsReset();
}

void Polling::selectMe(int index) {
    if (index < 0 || index >= std::ssize(m_pollingList))
        return;
    PollingItem& item = m_pollingList[index];
    item.selectFlag = !item.selectFlag;
    // Before a rotation the list is left alone: the start builds it from the tiles.
    if (m_core.model.room().pollingFlag() == 1) {
        if (!item.selectFlag) {
            removeFirst(m_tmpPollingList, item.user->id());
        } else if (findUser(m_tmpPollingList, item.user->id()) == m_tmpPollingList.end()) {
            // Asked before the push, since a list that is empty at this moment is what turns on
            // longest wait first. That order then holds until getTmpPollingList() builds the list
            // anew.
            m_longestWaitFirst = m_longestWaitFirst || m_tmpPollingList.empty();
            m_tmpPollingList.push_back(item.user);
            sortRotation();
        }
    }
    emit itemsChanged();
}

void Polling::selectAll() {
    selectEvery(true);
    getTmpPollingList();
}

void Polling::deselectAll() {
    selectEvery(false);
    m_tmpPollingList.clear();
}

// executeTask() reads the length at each tick, so a change already counts in the running interval.
void Polling::setPollingLength(int seconds) {
    if (m_core.model.self().roomAdmin() == 1)
        m_core.model.room().pollingLength = seconds;
}

void Polling::startPolling() {
    // Needs the open window: without tiles the rotation comes out empty and only the toast
    // appears. The ticks are then set from the list, which clears those of held users who were
    // left out.
    getTmpPollingList();
    resetSelect();
    if (m_tmpPollingList.empty()) {
        emit m_core.notices.toast(m_core.lang.getString("UIPollingWin_SelectOneUser"));
        return;
    }
    m_core.bus.dispatch(PollingEvent::START_POLLING_EVENT,
                        PollingEvent{.pollingLength = toInt(m_core.model.room().pollingLength())});
}

void Polling::endPolling() {
    m_core.bus.dispatch(PollingEvent::END_POLLING_EVENT, PollingEvent{});
    m_pollingIndex = 0;
    deselectAll();
}

void Polling::addUser(const UserPtr& user) {
    if (!user || !isOpen() || findItem(m_pollingList, user->id()) != m_pollingList.end())
        return;
    m_pollingList.push_back({user->copy()});
    emit itemAdded();
}

void Polling::removeUser(const Text& id) {
    std::erase_if(m_tmpPollingList, [&](const UserPtr& user) { return user->id() == id; });
    // The search starts over after each erase, because erasing makes the iterator invalid.
    for (auto item = findItem(m_pollingList, id); item != m_pollingList.end(); item = findItem(m_pollingList, id)) {
        emit itemRemoving(int(item - m_pollingList.begin()));
        m_pollingList.erase(item);
        emit itemRemoved();
    }
}

void Polling::clearPollingTime(const Text& id) {
    // An empty time sorts before any stamp, so under longest wait first he moves to the front;
    // otherwise the order stays as it was.
    if (const auto entry = findUser(m_tmpPollingList, id); entry != m_tmpPollingList.end()) {
        (*entry)->pollingTime = "";
        sortRotation();
    }
}

void Polling::reset() {
    close();
    m_tmpPollingList.clear();
    m_pollingIndex = 0;
    m_cntExcuteTime = 0;
}

void Polling::executeTask() {
    const Room& room = m_core.model.room();
    // Zeroing the count while idle makes the first tick of a new rotation take a step at once.
    if (!m_core.model.self().isServer() || room.pollingFlag() == 0) {
        m_cntExcuteTime = 0;
        return;
    }
    if (m_cntExcuteTime == 0)
        polling();
    ++m_cntExcuteTime;
    // If publicTaskDelay counts 1000 and the length is 10, the tenth tick brings the count back to
    // 0 and the eleventh takes the next step.
    if (double(Ticker::publicTaskDelay.count()) * m_cntExcuteTime >= room.pollingLength() * 1000)
        m_cntExcuteTime = 0;
}

void Polling::polling() {
    const WallArea* area = m_wall.currentArea();
    const Users picks = area ? pickNext(*area) : Users();
    if (picks.empty())
        return;
    const QString stamp = QString::number(m_core.clock.now().toMSecsSinceEpoch());
    // The stamp must be on before the sort, which may order by it.
    for (const UserPtr& user : picks)
        user->pollingTime = stamp;
    sortRotation();
    emit itemsChanged();
    m_core.bus.dispatch(PollingEvent::POLLING_EVENT, PollingEvent{.users = toValue(picks)});
}

Users Polling::pickNext(const WallArea& area) {
    const int free = area.countPollingVideos();
    // A round ends with a short step instead of wrapping within it, so nobody is picked twice in
    // one step. If none is skipped, five users and two free cells give 2, 2 and 1, and the next
    // call starts from the front.
    if (free > 0 && m_pollingIndex >= m_tmpPollingList.size())
        m_pollingIndex = 0;
    Users picks;
    while (std::ssize(picks) < free && m_pollingIndex < m_tmpPollingList.size()) {
        // The index moves on for skipped users too, so they lose this turn; a step that finds
        // nobody sends nothing.
        const UserPtr& user = m_tmpPollingList[m_pollingIndex++];
        if (!area.checkExistVideoUser(user->id()) && !(area.kind.pollingSkipsHeld && isHeld(*user)))
            picks.push_back(user);
    }
    return picks;
}

void Polling::followUserList() {
    const UserList& userList = m_core.model.live.userList;
    // The picks travel to every client as they stand here, so they must not carry a ban that was lifted since.
    for (const UserPtr& entry : m_tmpPollingList)
        if (const UserList::Row row = userList.find(entry->id()))
            copyBans(*entry, *row);
    if (!isOpen())
        return;
    for (const PollingItem& item : m_pollingList) {
        if (const UserList::Row row = userList.find(item.user->id())) {
            copyBans(*item.user, *row);
            item.user->pollingTime = row->pollingTime;
        }
    }
    // A rotation entry may be the same record as a tile, so its time may just have changed.
    sortRotation();
    emit itemsChanged();
}

void Polling::getTmpPollingList() {
    m_tmpPollingList.clear();
    m_longestWaitFirst = false;
    for (const PollingItem& item : m_pollingList)
        if (item.selectFlag && !isHeld(*item.user))
            m_tmpPollingList.push_back(item.user);
    sortRotation();
}

void Polling::resetSelect() {
    QSet<QString> members;
    for (const UserPtr& user : m_tmpPollingList)
        members.insert(user->id());
    for (PollingItem& item : m_pollingList)
        item.selectFlag = members.contains(item.user->id());
    emit itemsChanged();
}

void Polling::selectEvery(bool selected) {
    for (PollingItem& item : m_pollingList)
        item.selectFlag = selected;
    emit itemsChanged();
}

void Polling::sortRotation() {
    std::ranges::sort(m_tmpPollingList, [this](const UserPtr& a, const UserPtr& b) {
        // The times are compared as text, which agrees with their real order while the millisecond
        // counts have equally many digits. Equal times, as after a common step, fall back to
        // turnBefore().
        const int order = m_longestWaitFirst ? a->pollingTime().str().compare(b->pollingTime().str()) : 0;
        return order != 0 ? order < 0 : turnBefore(*a, *b);
    });
}

} // namespace parlobox
