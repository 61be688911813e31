/*
 * Handles the start, step and end events of the rotation for the wall now in use. A step carries
 * the users to be shown, matched to cells by videoIndex: cells whose user does not match are
 * cleared, empty ones are filled, and the user list is then marked anew. When the client's own
 * user is taken out or put in, his camera is stopped or started along with it.
 */
#include "client/wall/PollingHandlerCommand.h"

#include "client/core/Core.h"
#include "client/streams/Streams.h"
#include "client/wall/Wall.h"
#include "client/wall/WallEvents.h"

#include <algorithm>

namespace parlobox {

namespace {

// Both the id and the cell number must match, so a user who changes cells counts as absent and is
// cleared from the old one.
bool checkExistUser(const User& user, const Users& list) {
    return std::ranges::any_of(list, [&](const UserPtr& entry) {
        return entry->id() == user.id() && entry->videoIndex() == user.videoIndex();
    });
}

UserPtr getUserByVideoIndex(int index, const Users& list) {
    const auto found = std::ranges::find_if(list, [&](const UserPtr& entry) { return entry->videoIndex() == index; });
    return found == list.end() ? nullptr : *found;
}

/// The cells that a step reaches: those that both the layout's number and its grid have.
WallArea::Cells slotsOf(const WallArea& area) {
    // A layout of 9 on a grid of 6 gives 6 cells, and a negative number gives none.
    const int count = std::clamp(toInt(toNumber(area.layoutKey().str())), 0, area.grid().NUM());
    return area.cells().first(count);
}

} // namespace

PollingHandlerCommand::PollingHandlerCommand(Core& core, Streams& streams, Wall& wall)
    : m_core(core), m_streams(streams), m_wall(wall) {
    core.bus.handle(PollingEvent::START_POLLING_EVENT, this, &PollingHandlerCommand::start);
    core.bus.handle(PollingEvent::POLLING_EVENT, this, &PollingHandlerCommand::rotate);
    core.bus.handle(PollingEvent::END_POLLING_EVENT, this, &PollingHandlerCommand::end);
}

void PollingHandlerCommand::start(const Value& message) {
    m_core.model.room().pollingLength = message["pollingLength"].toNumber();
    m_core.model.room().pollingFlag = 1;
    emit m_core.notices.systemLine(m_core.lang.getString("PollingHandlerCommand_StartPolling"));
}

void PollingHandlerCommand::rotate(const Value& message) {
    // A step that was overtaken by a change to the Train mode must not wipe the microphone queue.
    WallArea* area = m_wall.currentArea();
    if (!area)
        return;
    Users next;
    assign(next, message["users"]);
    // Removals go first: a user who moves to a lower slot would otherwise be removed from the new cell.
    removeAllBut(*area, next);
    fillFreeSlots(*area, next);
    m_wall.rebuildRows();
}

void PollingHandlerCommand::end(const Value&) {
    m_core.model.room().pollingFlag = 0;
    emit m_core.notices.systemLine(m_core.lang.getString("PollingHandlerCommand_EndPolling"));
    if (WallArea* area = m_wall.currentArea()) {
        area->removeAllPollingVideos();
        m_wall.rebuildRows();
    }
}

void PollingHandlerCommand::removeAllBut(WallArea& area, const Users& next) {
    for (const auto& cell : slotsOf(area)) {
        // This copy of the pointer keeps the record at hand through the removal, which is passed
        // its id.
        const UserPtr user = cell->user();
        if (!user || checkExistUser(*user, next))
            continue;
        if (m_core.model.isSelf(user)) {
            m_streams.localVideo.stopPublishStream();
            m_core.model.self().videoFlag = 0;
            m_core.model.self().onMic = 0;
        }
        area.removeVideoUser(user->id());
    }
}

void PollingHandlerCommand::fillFreeSlots(WallArea& area, const Users& next) {
    int slot = 0;
    for (const auto& cell : slotsOf(area)) {
        // Cell numbers start at 1 and count occupied cells too: a user with videoIndex 3 goes to
        // the third cell or, if that is taken, to none.
        const UserPtr user = getUserByVideoIndex(++slot, next);
        if (!user || cell->user())
            continue;
        area.addVideoUser(user);
        // A held user gets his cell, but his camera is not started.
        if (m_core.model.isSelf(user) && !isHeld(*user)) {
            m_streams.localVideo.publishStream();
            m_core.model.self().videoFlag = 1;
            m_core.model.self().onMic = 2;
        }
    }
}

} // namespace parlobox
