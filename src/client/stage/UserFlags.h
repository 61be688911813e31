#pragma once

#include "client/core/User.h"

namespace parlobox {

struct Ban;
struct LimitEvent;
struct StageContext;

/// Carries bans, the manager right and the publishing switches to every copy of a user's record.
class UserFlags {
public:
    explicit UserFlags(StageContext& stage);

    // A manager's orders to the whole room. The server decides whether he may give them; the answers apply them.
    void allowAllVideoHandle();
    void forbidAllVideoHandle();
    void allowAllAudioHandle();
    void forbidAllAudioHandle();
    void allowAllMessageHandle();
    void forbidAllMessageHandle();
    /// Grants a user in the room the manager right, or withdraws it.
    void allowManageHandle(const Text& userID);
    void banManageHandle(const Text& userID);

private:
    using Flag = Observable<double> User::*;

    void limitAllHandle(const Ban& ban, double limit);
    void limitManageHandle(const Text& userID, double limit);
    void limitOne(const Ban& ban, const LimitEvent& event);
    void limitAll(const Ban& ban, const LimitEvent& event);
    void limitManage(const LimitEvent& event);
    void applySwitch(Flag flag, const UserPtr& user);
    void setInListAndCells(const Text& userID, Flag flag, double value);

    StageContext& m_stage;
};

} // namespace parlobox
