#pragma once

#include "client/core/User.h"
#include "client/stage/RepeatGuard.h"
#include "client/stage/SeatingKind.h"

namespace parlobox {

struct StageContext;

/// Asks for users to be put on one of the two walls, or taken off it. The operations bear the Discuss wall's names.
class Seating {
public:
    Seating(StageContext& stage, const SeatingKind& kind);

    const SeatingKind& kind;
    WallArea& area;

    /// The room is in this wall's mode.
    bool isCurrent() const;
    int limit() const;
    /// True, after telling the user so, when `taken` cells leave none for this user.
    bool refuseIfFull(int taken, const Text& userID) const;

    /// False only when the wall is full.
    bool hugUpVideoHandle(const Text& userID, const QString& limitPublishAudio = "");
    void hugDownVideoHandle(const Text& userID, const Text& userName);
    /// The same for a further camera of a user, named by its clone id.
    bool hugUpCloneVideoHandle(const Text& cloneID);
    /// Puts the own user up, or takes him down.
    void queueVideoMic();

private:
    bool requestSeat(const Text& id, const UserPtr& user, const QString& limitPublishAudio, const char* line);

    StageContext& m_stage;
    RepeatGuard m_queueVideoMicTime;
};

} // namespace parlobox
