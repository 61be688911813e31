/*
 * Keeps the room's users sorted in m_rows and, beside it, indexed by id in m_byId; both hold the
 * same row pointers and must change together. Changes go to a copy that takes the old row's place,
 * because rows are found by binary search on their values. Single changes are announced to views
 * as an insert, a removal or a move, bulk ones as a model reset.
 */
#include "client/core/UserList.h"

#include <algorithm>

namespace parlobox {

namespace {

bool rowBefore(const UserList::Row& a, const UserList::Row& b) {
    return listedBefore(*a, *b);
}

} // namespace

bool listedBefore(const User& a, const User& b) {
    if (const int order = a.userType().str().compare(b.userType().str()))
        return order < 0;
    // Negated values sort downwards: onMic 2 becomes -2 and comes before 1 and 0, while a low
    // micNO comes first.
    for (const auto order : {compareNumbers(-a.onMic(), -b.onMic()), compareNumbers(a.micNO(), b.micNO()),
                             compareNumbers(-a.roomAdmin(), -b.roomAdmin()), compareNumbers(a.visitor(), b.visitor())})
        if (order != 0)
            return order < 0;
    // The last two keys give the connections of one user, and users who are otherwise equal, a
    // fixed order.
    if (const int order = a.clientID().str().compare(b.clientID().str()))
        return order < 0;
    return a.id().str() < b.id().str();
}

UserList::Row UserList::find(const QString& id) const {
    const auto found = m_byId.constFind(id);
    // front() needs a list that is not empty, which holds because remove() drops an id along with
    // its last row.
    return found == m_byId.cend() ? nullptr : found->front();
}

std::vector<UserList::Row> UserList::findAll(const QString& id) const {
    return m_byId.value(id);
}

void UserList::reset(const Users& users) {
    beginResetModel();
    m_rows.assign(users.begin(), users.end());
    std::ranges::sort(m_rows, rowBefore);
    m_byId.clear();
    // Indexing after the sort makes the first row in list order the one that find() gives.
    for (const Row& row : m_rows)
        m_byId[row->id()].push_back(row);
    endResetModel();
    count = rowCount();
}

void UserList::add(const User& user) {
    const int place = placeFor(user);
    beginInsertRows({}, place, place);
    // The index receives the very pointer that was inserted, since indexOf() and replace() tell
    // rows apart by pointer.
    m_byId[user.id()].push_back(*m_rows.insert(m_rows.begin() + place, user.copy()));
    endInsertRows();
    count = rowCount();
}

void UserList::remove(const Row& row) {
    const int index = indexOf(row);
    if (index < 0)
        return;
    beginRemoveRows({}, index, index);
    const auto own = m_byId.find(row->id());
    std::erase(*own, row);
    if (own->empty())
        m_byId.erase(own);
    m_rows.erase(m_rows.begin() + index);
    endRemoveRows();
    count = rowCount();
}

void UserList::update(const QString& id, const Change& change) {
    const Row row = find(id);
    if (!row)
        return;
    const UserPtr changed = row->copy();
    change(*changed);
    replace(row, changed);
}

void UserList::updateAll(const Change& change) {
    beginResetModel();
    // Maps each old row to its copy. The old rows stay alive through m_byId until the loop below,
    // so their addresses remain distinct keys.
    QHash<const User*, Row> changed;
    for (Row& row : m_rows) {
        const UserPtr copy = row->copy();
        change(*copy);
        changed.insert(row.get(), copy);
        row = copy;
    }
    std::ranges::sort(m_rows, rowBefore);
    // Each user's rows keep their ranks, as they do in update().
    for (std::vector<Row>& own : m_byId)
        for (Row& row : own)
            row = changed.value(row.get());
    endResetModel();
}

QVariant UserList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return m_rows.at(index.row())->name().str();
}

int UserList::indexOf(const Row& row) const {
    if (!row)
        return -1;
    // The search narrows the list to rows that sort alike, and the pointer picks one of them. It
    // relies on sorted rows; a row that has since been replaced is not found and gives -1.
    const auto [first, last] = std::equal_range(m_rows.begin(), m_rows.end(), row, rowBefore);
    const auto found = std::find(first, last, row);
    return found == last ? -1 : int(found - m_rows.begin());
}

int UserList::placeFor(const User& user) const {
    const auto place = std::upper_bound(m_rows.begin(), m_rows.end(), user,
                                        [](const User& a, const Row& b) { return listedBefore(a, *b); });
    return int(place - m_rows.begin());
}

void UserList::replace(const Row& row, const Row& changed) {
    const int from = indexOf(row);
    if (from < 0)
        return;
    // This place is counted with the old row still in the list, as beginMoveRows expects. Moving
    // row 1 to before row 4 gives before = 4, but to = 3 once the old row is out. With before
    // equal to from or from + 1 nothing moves, and Qt rejects such a move, so it is not announced.
    const int before = placeFor(*changed);
    const int to = before > from ? before - 1 : before;
    if (to != from)
        beginMoveRows({}, from, from, {}, before);
    // Swapping the pointer where it stands keeps the row's rank among the user's connections. The
    // old id is the key, which is why a change must keep the id.
    std::ranges::replace(m_byId[row->id()], row, changed);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, changed);
    if (to != from)
        endMoveRows();
    emit dataChanged(index(to), index(to));
}

} // namespace parlobox
