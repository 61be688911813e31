#include "client/wall/WallCell.h"

#include "client/core/Core.h"
#include "client/streams/Streams.h"
#include "client/wall/WallArea.h"

namespace parlobox {

WallCell::WallCell(const TileServices& services, WallArea& area)
    : Tile(services, area.kind.videoType), m_area(area), m_outStream(services.streams) {
    observe(this, minVideo.user, [this](const UserPtr&) { showFlag = false; });
    followClone();
}

void WallCell::playVideo(bool first) {
    // Not even the host's cell plays then: the monitoring page has him, and he would be heard twice.
    if (m_area.isMonitored())
        closeVideo();
    else
        Tile::playVideo(first);
}

void WallCell::doubleClickVideo() {
    if (!isHandheld(m_core)) {
        if (!user() && m_core.model.self().roomAdmin() == 1)
            emit m_area.pickerRequested();
    } else if (m_core.model.isSelf(user())) {
        m_streams.settings.doubleClickSelfVideo();
    } else if (user()) {
        setSound(!isOpenSound());
    }
}

void WallCell::replayElsewhere(const Text& userID) {
    m_area.replayVideo(userID);
}

void WallCell::followClone() {
    observe(this, minVideo.user,
            [this](const UserPtr& user) { m_outStream.publishCloneVideo(m_area.isMonitored() ? nullptr : user); });
    // A camera that monitoring held back, or that lost its connection, starts as soon as it can.
    const auto canPublish = [this] {
        return !m_area.isMonitored() && m_core.model.connections.publishVideoConnectOK();
    };
    observe(this, canPublish, [this](bool can) {
        if (can)
            m_outStream.publishCloneVideo(user());
    });
}

} // namespace parlobox
