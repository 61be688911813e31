#include "client/stage/HugVideoHandlerCommand.h"

#include "client/stage/Floor.h"
#include "client/stage/Seating.h"
#include "client/stage/StageContext.h"
#include "client/stage/StageEvents.h"
#include "client/stage/UserPicker.h"
#include "client/wall/Wall.h"

namespace parlobox {

namespace {

void markRow(User& row, bool onWall) {
    row.onMic = 0;
    row.micNO = MAX_INT;
    row.videoFlag = onWall ? 1 : 0;
}

} // namespace

HugVideoHandlerCommand::HugVideoHandlerCommand(StageContext& stage, const Seating& seating, Floor& floor,
                                               UserPicker& picker)
    : m_stage(stage), m_seating(seating), m_floor(floor), m_picker(picker) {
    stage.handle(seating.kind.up, this, &HugVideoHandlerCommand::putUp);
    stage.handle(seating.kind.down, this, &HugVideoHandlerCommand::takeDown);
    stage.handle(seating.kind.wholeWall, this, &HugVideoHandlerCommand::replaceWall);
}

void HugVideoHandlerCommand::putUp(const HugVideoEvent& event) {
    const UserPtr& user = event.user;
    if (!m_seating.isCurrent() || !isSomebody(user))
        return;
    if (m_seating.kind.putUpClearsShareScreenFlag)
        m_stage.live.shareScreenFlag = false;
    m_stage.live.userList.update(user->id(), [](User& row) {
        markRow(row, true);
        row.pollingTime = "0";
    });
    if (m_seating.area.checkExistVideoUser(user->id()))
        m_seating.area.changePollingTime(user->id(), user->pollingTime());
    else
        m_seating.area.addVideoUser(user);
    m_picker.changeSelectAndPollingTime(user->id());

    if (!m_stage.isSelf(user))
        return;
    if (event.limitPublishAudio == "1" && m_stage.core.model.config.hugMicLimitAudio == 1)
        m_stage.setOwnMicrophone(false);
    m_stage.takeOwnSeat();
}

void HugVideoHandlerCommand::takeDown(const HugVideoEvent& event) {
    if (!m_seating.isCurrent())
        return;
    const Text& id = event.userID;
    m_stage.wall.polling.clearPollingTime(id);
    m_stage.live.userList.update(id, [](User& row) {
        row.videoFlag = 0;
        row.pollingTime = "";
    });
    m_seating.area.removeVideoUser(id);
    m_picker.changeSelectAndPollingTime(id);
    if (m_stage.isSelf(id))
        leaveOwnSeat();
    m_stage.closeEnlargedViewsOf(id);
}

void HugVideoHandlerCommand::leaveOwnSeat() {
    m_floor.closeLocalDevice();
    m_stage.markSelfOffStage();
    if (m_stage.self().publishAudioFlag() == 1 && !m_stage.self().isServer())
        m_stage.setOwnMicrophone(true);
}

void HugVideoHandlerCommand::replaceWall(const HugVideosEvent& event) {
    if (!m_seating.isCurrent())
        return;
    const bool wasShown = m_seating.area.checkExistVideoUser(m_stage.self().id());
    m_stage.live.videoList = event.users;
    if (m_seating.kind.wholeWallResetsRows)
        m_stage.live.userList.updateAll([this](User& row) { markRow(row, m_stage.core.model.getVideoFlag(row.id())); });
    m_seating.area.changeVideoLayout();
    if (!wasShown)
        m_stage.takeOwnSeat();
}

} // namespace parlobox
