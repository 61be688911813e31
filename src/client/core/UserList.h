#pragma once

#include "client/core/User.h"

#include <QAbstractListModel>
#include <QHash>

namespace parlobox {

/// The order in which users are listed everywhere: by type, then who speaks, who waits, who manages.
bool listedBefore(const User& a, const User& b);

/// The room's users, always in list order. A join or leave costs the same in a crowd as in a small class.
/// Rows are never changed in place, since that would break the order: use update().
class UserList : public QAbstractListModel {
    Q_OBJECT

public:
    using Row = std::shared_ptr<const User>;
    using Change = std::function<void(User&)>;

    const std::vector<Row>& rows() const { return m_rows; }
    /// The first row of the user with this id, or null.
    Row find(const QString& id) const;
    /// A user has one row for each connection. The first is the one that find() gives: first in list order when the
    /// rows are listed, then later ones in the order that they come, and a changed row keeps its rank, wherever the
    /// change moves it in the list.
    std::vector<Row> findAll(const QString& id) const;

    void reset(const Users& users);
    void add(const User& user);
    void remove(const Row& row);
    /// Replaces the first row of this user by a changed copy, which moves to its new place. A message names a user
    /// and not a connection, so it reaches the row that find() gives, and the others stay as they are. A change keeps
    /// the user's id.
    void update(const QString& id, const Change& change);
    void updateAll(const Change& change);

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex& index, int role) const override;

    /// The number of rows, for bindings.
    Observable<int> count;

private:
    int indexOf(const Row& row) const;
    int placeFor(const User& user) const;
    void replace(const Row& row, const Row& changed);

    std::vector<Row> m_rows;
    /// Each user's rows, first to last.
    QHash<QString, std::vector<Row>> m_byId;
};

} // namespace parlobox
