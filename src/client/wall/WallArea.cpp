/*
 * Fills the slots of a wall from the model's videoList and carries out operations on the users
 * shown there. New users pass through place(), which maps a videoIndex to a cell, while lookups by
 * id pass through cellOf(), which searches the current grid only. setLayout() merely dispatches a
 * request for another grid or mode; changeVideoLayout() is what rebuilds the cells. While
 * isMonitored() holds, playVideo() on a cell closes it, and the two tiles bound in
 * followMonitoring() take over.
 */
#include "client/wall/WallArea.h"

#include "client/core/Core.h"
#include "client/streams/Streams.h"
#include "client/wall/WallEvents.h"

#include <algorithm>

namespace parlobox {

namespace {

// Gives the first entry with this id, or end() if there is none. The iterator serves to overwrite
// or erase the entry, and must not be kept once the list changes.
auto findEntry(Users& videoList, const Text& id) {
    return std::ranges::find_if(videoList, [&](const UserPtr& entry) { return entry->id() == id; });
}

} // namespace

WallArea::WallArea(const TileServices& services, const WallKind& kind)
    : kind(kind), hostVideoView(services), selfVideoView(services), m_core(services.core), m_streams(services.streams) {
    // The last grid sets the number of cells, so no other grid may be larger: cells() takes the
    // first NUM() of them and would reach past the end.
    for (int slot = 1; slot <= kind.grids.back().NUM(); ++slot)
        m_cells.push_back(std::make_unique<WallCell>(services, *this));
    // The bindings search the cells through getVideoUser(), so the cells are made first.
    followMonitoring();
}

const Text& WallArea::layoutKey() const {
    return (m_core.model.room().*kind.layout)();
}

const Grid& WallArea::grid() const {
    return gridFor(kind.grids, layoutKey());
}

WallArea::Cells WallArea::cells() const {
    return Cells(m_cells).first(grid().NUM());
}

WallCell* WallArea::getUIVideoListItem(int slot) const {
    return slot >= 1 && slot <= grid().NUM() ? m_cells[slot - 1].get() : nullptr;
}

WallCell* WallArea::cellOf(const Text& id) const {
    for (const auto& cell : cells())
        if (cell->shows(id))
            return cell.get();
    return nullptr;
}

// The pointers are collected before the caller's loop starts, so the loop may empty cells as it
// goes.
std::vector<WallCell*> WallArea::occupiedCells() const {
    std::vector<WallCell*> occupied;
    for (const auto& cell : cells())
        if (cell->user())
            occupied.push_back(cell.get());
    return occupied;
}

UserPtr WallArea::getVideoUser(const Text& id) const {
    const WallCell* cell = cellOf(id);
    return cell ? cell->user() : nullptr;
}

bool WallArea::checkExistNotPollingVideoUser(const Text& id) const {
    const UserPtr user = getVideoUser(id);
    return user && isHeld(*user);
}

int WallArea::countVideoUsers() const {
    return int(occupiedCells().size());
}

// Empty cells count too: in a grid of 9 with 3 users, one of them held, the result is 8.
int WallArea::countPollingVideos() const {
    return int(
        std::ranges::count_if(cells(), [](const auto& cell) { return !cell->user() || !isHeld(*cell->user()); }));
}

void WallArea::changeVideoLayout() {
    removeAllVideoUser();
    // Set after the old users are gone and before the new ones are placed.
    m_layoutBox = &grid();
    for (const UserPtr& entry : m_core.model.live.videoList)
        place(entry->copy());
    emit layoutChanged();
}

// With the layout box null, showing() in followMonitoring() is already false when the cells are
// emptied.
void WallArea::emptyLayoutBox() {
    m_layoutBox = nullptr;
    removeAllVideoUser();
}

void WallArea::setLayout(const QString& layout) {
    const User& self = m_core.model.self();
    if (self.roomAdmin() != 1)
        return;
    if (m_core.model.room().roomMode() != kind.roomMode) {
        requestMode(layout);
        return;
    }
    if (layoutKey() == layout)
        return;
    const int capacity = toInt(toNumber(layout));
    // Going from "9" to "4" with 5 users is refused on either wall, with 4 users it is not. The
    // number of users matters for a larger grid only if the wall fills the room.
    const bool smaller = capacity < toInt(toNumber(layoutKey().str()));
    if ((smaller || kind.fillsRoom) && countVideoUsers() > capacity)
        emit m_core.notices.toast(m_core.lang.getString(kind.tooSmallKey));
    else
        m_core.bus.dispatch(kind.changeLayoutEvent, ChangeLayoutEvent{layout, self.id(), self.userType()});
}

void WallArea::requestMode(const QString& layout) {
    // The list, the box and the cells are cleared before roomMode changes. That change can make
    // isMonitored() true, but the null box keeps the monitoring tiles empty until the next layout
    // switch.
    if (kind.fillsRoom) {
        m_core.model.live.videoList.clear();
        emptyLayoutBox();
        m_core.model.room().roomMode = kind.roomMode;
    }
    const User& self = m_core.model.self();
    m_core.bus.dispatch(ChangeModeEvent::CHANGE_MODE_EVENT,
                        ChangeModeEvent{kind.roomMode, layout, self.id(), self.userType()});
}

void WallArea::place(const UserPtr& user) {
    // The index must be a whole number within the grid. An index of 2.5 never equals its int, so
    // that user stays in videoList but gets no cell.
    const int slot = toInt(user->videoIndex());
    if (WallCell* cell = getUIVideoListItem(slot); cell && slot == user->videoIndex())
        cell->setUser(user);
}

void WallArea::addVideoUser(const UserPtr& user) {
    Users& videoList = m_core.model.live.videoList;
    // A known user is replaced where he stands, so the list keeps its order and gains no second
    // entry for him.
    if (const auto entry = findEntry(videoList, user->id()); entry != videoList.end())
        *entry = user;
    else
        videoList.push_back(user);
    place(user);
}

void WallArea::removeVideoUser(const Text& id) {
    // The cell is looked up before the erase because id may refer into the erased record; it is
    // not read afterwards.
    WallCell* cell = cellOf(id);
    Users& videoList = m_core.model.live.videoList;
    if (const auto entry = findEntry(videoList, id); entry != videoList.end())
        videoList.erase(entry);
    if (cell)
        cell->setUser(nullptr);
}

// An owner can have several clones, so each match goes from both the list and the cells. The
// owner's own record stays, as his id lacks the suffix.
void WallArea::removeCloneVideoUser(const Text& ownerID) {
    std::erase_if(m_core.model.live.videoList, [&](const UserPtr& entry) { return isCloneOf(entry->id(), ownerID); });
    for (WallCell* cell : occupiedCells())
        if (isCloneOf(cell->user()->id(), ownerID))
            cell->setUser(nullptr);
}

// Walks m_cells, not cells(), because grid() may already follow the new layout. After a switch
// from 9 slots to 4, the users in slots 5 to 9 would otherwise stay in their cells.
void WallArea::removeAllVideoUser() {
    for (const auto& cell : m_cells)
        cell->setUser(nullptr);
}

void WallArea::removeAllPollingVideos() {
    for (WallCell* cell : occupiedCells()) {
        if (isHeld(*cell->user()))
            continue;
        // If the own user is rotated out, his publishing stops and his onMic is reset before the
        // cell lets go of his record.
        if (m_core.model.isSelf(cell->user())) {
            m_streams.localVideo.stopPublishStream();
            m_core.model.self().onMic = 0;
        }
        cell->setUser(nullptr);
    }
}

void WallArea::modifyAll(Observable<double> User::* field, double value) {
    for (WallCell* cell : occupiedCells())
        (*cell->user()).*field = value;
}

// The text "0" makes the user held, so removeAllPollingVideos() then spares him and
// countPollingVideos() no longer counts his cell.
void WallArea::changePollingTime(const Text& id, const Text& pollingTime) {
    modifyValue(id, &User::pollingTime, pollingTime);
}

void WallArea::renameVideoUser(const Text& id, const Text& name) {
    modifyValue<Text>(id, &User::name, name);
}

// The two fields move in opposite directions: flag 0 sets roomAdmin to 1, and any other flag sets
// it to 0.
void WallArea::setLimitManageFlag(const Text& id, double flag) {
    modifyValue(id, &User::roomAdmin, flag == 0 ? 1 : 0);
    modifyValue(id, &User::limitManageFlag, flag);
}

void WallArea::setVideo(const Text& id, bool on) {
    if (WallCell* cell = cellOf(id))
        cell->setVideo(on, false);
}

void WallArea::setSoundValue(double volume) {
    for (WallCell* cell : occupiedCells())
        cell->minVideo.setSoundValue(volume);
}

void WallArea::replayVideo(const Text& id) {
    if (WallCell* cell = cellOf(id))
        cell->playVideo();
    hostVideoView.rePlayVideo(id);
    selfVideoView.rePlayVideo(id);
}

void WallArea::replayVideos() {
    for (WallCell* cell : occupiedCells())
        cell->playVideo();
    hostVideoView.playVideo();
    selfVideoView.playVideo();
}

// Calling minVideo directly bypasses the monitoring check in WallCell::playVideo(), so that check
// is made here first.
void WallArea::replayMinVideos() {
    if (isMonitored()) {
        hostVideoView.playVideo();
        return;
    }
    for (WallCell* cell : occupiedCells())
        cell->minVideo.playVideo();
}

void WallArea::openVideoWin(const Text& id) {
    if (WallCell* cell = cellOf(id))
        cell->openVideoWin();
}

void WallArea::closeVideoWin(const Text& id) {
    if (WallCell* cell = cellOf(id))
        cell->closeVideoWin();
}

void WallArea::openVideoFullScreen(const Text& id) {
    if (WallCell* cell = cellOf(id))
        cell->openVideoFullScreen();
}

// The mode test limits this to the wall whose mode the room is in, and the host himself is never
// monitored.
bool WallArea::isMonitored() const {
    const Room& room = m_core.model.room();
    return room.monitoringFlag() == 1 && room.roomMode() == kind.roomMode && !m_core.model.self().isServer();
}

void WallArea::monitorVideos() {
    for (WallCell* cell : occupiedCells()) {
        if (m_core.model.room().monitoringFlag() == 0)
            cell->playVideo();
        else
            cell->closeVideo();
    }
}

void WallArea::followMonitoring() {
    const QmliveModelLocator& model = m_core.model;
    // The getters below copy this lambda because they outlive the function. Capturing model by
    // reference is fine, since it refers to the core's model and not to a local object.
    const auto showing = [this] { return layoutBox() && isMonitored(); };
    const auto host = [this, showing, &model]() -> UserPtr {
        const UserPtr host = showing() ? model.live.currentServerUser() : nullptr;
        // A cell's record is the one that publishing switches reach in the wall modes.
        const UserPtr onWall = host ? getVideoUser(host->id()) : nullptr;
        return onWall ? onWall : host;
    };
    const auto self = [showing, &model] {
        return showing() && model.view.minSelfVideoFlag() ? model.live.currentUser() : nullptr;
    };
    observe(this, host, [this](const UserPtr& user) { hostVideoView.setUser(user); });
    observe(this, self, [this](const UserPtr& user) { selfVideoView.setUser(user); });
}

} // namespace parlobox
