#include "client/stage/Seating.h"

#include "client/stage/StageContext.h"
#include "client/stage/StageEvents.h"
#include "client/wall/Wall.h"

namespace parlobox {

Seating::Seating(StageContext& stage, const SeatingKind& kind)
    : kind(kind), area(stage.wall.*kind.area), m_stage(stage) {}

bool Seating::isCurrent() const {
    return m_stage.wall.currentArea() == &area;
}

int Seating::limit() const {
    return kind.limit(m_stage.wall).toInt();
}

bool Seating::refuseIfFull(int taken, const Text& userID) const {
    if (taken < limit() || area.checkExistVideoUser(userID))
        return false;
    m_stage.toast(kind.fullKey, kind.limit(m_stage.wall));
    return true;
}

bool Seating::hugUpVideoHandle(const Text& userID, const QString& limitPublishAudio) {
    return requestSeat(userID, m_stage.core.getUser(userID), limitPublishAudio, kind.putUpKey);
}

bool Seating::hugUpCloneVideoHandle(const Text& cloneID) {
    // The owner's record stands for his further camera.
    UserPtr clone = m_stage.core.getUser(cloneID.str().section(SUFFIX_CLONE, 0, 0));
    if (clone)
        clone->id = cloneID;
    return requestSeat(cloneID, clone, "", nullptr);
}

bool Seating::requestSeat(const Text& id, const UserPtr& user, const QString& limitPublishAudio, const char* line) {
    if (!isCurrent())
        return true;
    if (refuseIfFull(area.countVideoUsers(), id))
        return false;
    if (!user || area.checkExistNotPollingVideoUser(id))
        return true;
    user->pollingTime = "0";
    m_stage.core.bus.dispatch(kind.up, HugVideoEvent{.operatorType = m_stage.self().userType(),
                                                     .user = user,
                                                     .limitPublishAudio = user->isServer() ? "" : limitPublishAudio});
    if (line)
        m_stage.systemLine(line, user->name());
    return true;
}

void Seating::hugDownVideoHandle(const Text& userID, const Text& userName) {
    m_stage.core.bus.dispatch(
        kind.down, HugVideoEvent{.operatorType = m_stage.self().userType(), .userID = userID, .userName = userName});
    if (kind.takenDownKey)
        m_stage.systemLine(kind.takenDownKey, userName);
}

void Seating::queueVideoMic() {
    if (kind.guardsWayUp && m_stage.refuseWhileRecording())
        return;
    const User& self = m_stage.self();
    const bool up = self.onMic() == 0;
    if (up == kind.guardsWayUp && !m_queueVideoMicTime.admit(m_stage.core.clock))
        return;
    if (up)
        hugUpVideoHandle(self.id());
    else
        hugDownVideoHandle(self.id(), self.name());
}

} // namespace parlobox
