#pragma once

#include "client/wall/WallCell.h"
#include "client/wall/WallKind.h"

namespace parlobox {

/// One of the two walls: who sits in which slot, kept in step with the model's `videoList`. An operation on one
/// user acts on the first cell that shows him, and does nothing if there is none. The queries read Observables, so
/// they can be bound to.
class WallArea : public QObject {
    Q_OBJECT

public:
    using Cells = std::span<const std::unique_ptr<WallCell>>;

    WallArea(const TileServices& services, const WallKind& kind);

    const WallKind& kind;

    /// The room's layout value for this wall, and the grid that it chooses.
    const Text& layoutKey() const;
    const Grid& grid() const;
    /// The grid on show; null from emptyLayoutBox() until the next layout switch.
    const Grid* layoutBox() const { return m_layoutBox(); }
    /// The cells of grid(), by slot. All grids of a wall share their cells.
    Cells cells() const;
    Cells allCells() const { return m_cells; }
    /// The cell of a slot, counted from 1; null outside the grid.
    WallCell* getUIVideoListItem(int slot) const;

    UserPtr getVideoUser(const Text& id) const;
    bool checkExistVideoUser(const Text& id) const { return cellOf(id) != nullptr; }
    bool checkExistNotPollingVideoUser(const Text& id) const;
    int countVideoUsers() const;
    /// The cells that the rotation may fill: all but those of held users.
    int countPollingVideos() const;

    /// Shows the room's layout, filled with copies of the entries of `videoList`.
    void changeVideoLayout();
    /// Takes the grid off the screen and empties its cells.
    void emptyLayoutBox();
    /// A manager's pick in this wall's layout menu; from another mode it asks for this wall's mode.
    void setLayout(const QString& layout);

    /// These three keep `videoList` in step.
    void addVideoUser(const UserPtr& user);
    void removeVideoUser(const Text& id);
    void removeCloneVideoUser(const Text& ownerID);
    /// These two leave `videoList` alone.
    void removeAllVideoUser();
    void removeAllPollingVideos();

    /// Changes the record that a cell shows. Nothing is replayed.
    template <typename T>
    void modifyValue(const Text& id, Observable<T> User::* field, const std::type_identity_t<T>& value) {
        if (const UserPtr user = getVideoUser(id))
            (*user).*field = value;
    }
    /// The same in every cell, as for a ban on everybody.
    void modifyAll(Observable<double> User::* field, double value);
    void changePollingTime(const Text& id, const Text& pollingTime);
    void renameVideoUser(const Text& id, const Text& name);
    /// 0 grants the manager right.
    void setLimitManageFlag(const Text& id, double flag);

    void setVideo(const Text& id, bool on);
    void setSoundValue(double volume);
    void replayVideo(const Text& id);
    void replayVideos();
    /// Restarts the streams with the settings they have, after the connection has come back.
    void replayMinVideos();
    void openVideoWin(const Text& id);
    void closeVideoWin(const Text& id);
    void openVideoFullScreen(const Text& id);

    /// While the host monitors the room, everybody else sees only these two in place of the grid.
    Tile hostVideoView;
    Tile selfVideoView;
    bool isMonitored() const;
    /// Stops or resumes the cells, by the room's `monitoringFlag`.
    void monitorVideos();

signals:
    /// The wall was built anew.
    void layoutChanged();
    /// A manager has double-clicked an empty cell, and wants this wall's user picker.
    void pickerRequested();

private:
    WallCell* cellOf(const Text& id) const;
    std::vector<WallCell*> occupiedCells() const;
    void place(const UserPtr& user);
    void followMonitoring();
    void requestMode(const QString& layout);

    Core& m_core;
    Streams& m_streams;
    std::vector<std::unique_ptr<WallCell>> m_cells;
    Observable<const Grid*> m_layoutBox;
};

/// A manager or the user himself put him on the wall, so the rotation leaves him there.
inline bool isHeld(const User& user) {
    return user.pollingTime() == "0";
}

inline bool isCloneOf(const Text& id, const Text& ownerID) {
    return id.str().startsWith(ownerID.str() + SUFFIX_CLONE);
}

} // namespace parlobox
