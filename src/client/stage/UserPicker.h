#pragma once

#include "client/wall/Polling.h"

#include <QSet>

#include <array>

namespace parlobox {

class Floor;
class Seating;
struct StageContext;

/// The list in which a manager chooses who is on stage. In the Train mode a pick gives or takes the floor; in the
/// other two it puts a user on that mode's wall, or takes him off.
class UserPicker : public QObject {
    Q_OBJECT

public:
    UserPicker(StageContext& stage, Floor& floor, std::array<Seating*, 2> seatings);

    bool isOpen() const { return m_open(); }
    /// The mode that it was last opened for.
    double roomMode() const { return m_roomMode(); }
    /// Marked are the speaker, or the users held on the wall. There are no rows while it is closed.
    const std::vector<PollingItem>& items() const { return m_items; }
    int markedCount() const;
    /// How many rows may be marked.
    int limit() const;

    /// Lists the users anew, also when it is open already.
    void show(double roomMode);
    void close();
    void closeUnlessCurrent();
    void pick(int index);
    /// The Venue picker's confirm: sends the marked users as the whole wall, and closes.
    void ok();

    void addUser(const UserPtr& user);
    void removeUser(const Text& id);
    /// Brings one row in line with the stage; the others keep marks that the server has yet to confirm.
    void changeSelectAndPollingTime(const Text& id);
    /// After a snapshot, which may hold any news.
    void reload();

signals:
    void shown();
    /// The rows were listed anew.
    void itemsReset();
    /// A row came, at the end. A join changes one row only, so that the view neither lays out the whole crowd
    /// again nor loses its current row.
    void itemAdded();
    /// The row at `index` is about to go, and then has gone.
    void itemRemoving(int index);
    void itemRemoved();
    void itemsChanged();

private:
    /// Null for the Train mode.
    Seating* seating() const;
    void fill();
    bool isListed(const User& user) const;
    void follow(PollingItem& item) const;
    void resetSelect();
    void pickSpeaker(const Text& id);
    void toggleSeat(Seating& seating, PollingItem& item);

    StageContext& m_stage;
    Floor& m_floor;
    std::array<Seating*, 2> m_seatings;
    Observable<bool> m_open;
    Observable<double> m_roomMode;
    std::vector<PollingItem> m_items;
    /// The ids that have rows, so that a join among a crowd need not look through them all.
    QSet<QString> m_listed;
};

} // namespace parlobox
