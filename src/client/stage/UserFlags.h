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

private:
    using Flag = Observable<double> User::*;

    void limitOne(const Ban& ban, const LimitEvent& event);
    void limitAll(const Ban& ban, const LimitEvent& event);
    void limitManage(const LimitEvent& event);
    void applySwitch(Flag flag, const UserPtr& user);
    void setInListAndCells(const Text& userID, Flag flag, double value);

    StageContext& m_stage;
};

} // namespace parlobox
