/*
 * Narrows a tile to one room mode: it refuses to play in the others or while the user's own
 * sharing takes its place, and a double-click mutes or unmutes anyone but oneself.
 */
#include "client/wall/TrainTile.h"

#include "client/core/Core.h"

namespace parlobox {

void TrainTile::playVideo(bool first) {
    if (!user() || givesWayToSharing() || m_core.model.room().roomMode() != ROOM_MODE_0)
        return;
    Tile::playVideo(first);
    // Applied after the play, and for the host alone; a bufferTime of 0 leaves the view's value
    // untouched.
    const double bufferTime = m_core.model.live.bufferTime();
    if (user()->isServer() && bufferTime > 0)
        minVideo.setBufferTime(bufferTime);
}

void TrainTile::doubleClickVideo() {
    if (user() && !m_core.model.isSelf(user()))
        setSound(!isOpenSound());
}

bool TrainTile::givesWayToSharing() const {
    const LiveRoom& live = m_core.model.live;
    const Room& room = m_core.model.room();
    const auto isShown = [this](const UserPtr& sharer) { return sharer && shows(sharer->id()); };
    return (room.ssVideoFlag() == 0 && isShown(live.currentShareScreenUser())) ||
           (room.hwVideoFlag() == 0 && (isShown(live.currentServerHandwrite()) || isShown(live.currentMicHandwrite())));
}

} // namespace parlobox
