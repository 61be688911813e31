#pragma once

#include "client/core/User.h"

#include <array>

namespace parlobox {

struct Core;
class WallArea;
class Wall;

/// One user in the polling window.
struct PollingItem {
    UserPtr user;
    bool selectFlag = false;
};

/// The host's rotation of chosen users through the cells that are not held, and the window in which he chooses
/// them. Bans and polling times are taken from the user list as it changes, so no handler needs to report them.
class Polling : public QObject {
    Q_OBJECT

public:
    static constexpr std::array POLLING_LENGTHS{10, 12, 15, 20, 30, 60};

    Polling(Core& core, Wall& wall);

    /// The window's tiles; there are none while it is closed.
    const std::vector<PollingItem>& pollingList() const { return m_pollingList; }
    /// Who takes part, in the order of their turns.
    const Users& tmpPollingList() const { return m_tmpPollingList; }

    bool isOpen() const { return m_open(); }
    void show();
    void close();
    void selectMe(int index);
    void selectAll();
    void deselectAll();
    void setPollingLength(int seconds);
    void startPolling();
    void endPolling();

    void addUser(const UserPtr& user);
    void removeUser(const Text& id);
    /// The user was taken off the wall by hand, so his turn counts as not yet had.
    void clearPollingTime(const Text& id);

    /// The room is gone.
    void reset();

signals:
    /// The tiles were listed anew.
    void itemsReset();
    /// A tile came, at the end. A join changes one tile only, so that the view neither lays out the whole crowd
    /// again nor loses its current tile.
    void itemAdded();
    /// The tile at `index` is about to go, and then has gone.
    void itemRemoving(int index);
    void itemRemoved();
    /// What the tiles show has changed.
    void itemsChanged();

private:
    void executeTask();
    void polling();
    Users pickNext(const WallArea& area);
    void followUserList();
    void getTmpPollingList();
    void resetSelect();
    void selectEvery(bool selected);
    void sortRotation();

    Core& m_core;
    Wall& m_wall;
    Observable<bool> m_open;
    std::vector<PollingItem> m_pollingList;
    Users m_tmpPollingList;
    bool m_longestWaitFirst = false; ///< The order of a list that was begun during a rotation.
    size_t m_pollingIndex = 0;
    int m_cntExcuteTime = 0;
};

} // namespace parlobox
