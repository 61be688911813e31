/*
 * Wires up the state that one client shares and answers questions about users from it. A user
 * comes back as a copy or a new object, so changing the result leaves the live list alone, and
 * titles are read from the current language at the time of the call.
 */
#include "client/core/Core.h"

namespace parlobox {

Core::Core(Clock& clock, Clock& networkClock, Random& random, const QString& storeFolder)
    : clock(clock), networkClock(networkClock), random(random), http(networkClock), stores(storeFolder, model, lang) {
    // The end of a stay clears mirroring here, so the switch does not carry over into the next
    // one.
    QObject::connect(&stay, &Stay::ended, [this] { mirroring.reset(); });
}

UserPtr Core::getUser(const QString& id) const {
    if (id == u"0")
        return getAll();
    const auto row = model.live.userList.find(id);
    return row ? row->copy() : nullptr;
}

UserPtr Core::getAll() const {
    auto all = std::make_shared<User>();
    all->id = "0";
    all->name = lang.getString("Public_All");
    all->account = "all";
    all->userType = User::USER_TYPE_ISUSER;
    all->roomAdmin = 2;
    return all;
}

QString Core::getOperatorTitle(const Text& userType, double roomAdmin, double visitor) const {
    if (userType == User::USER_TYPE_ISSERVER)
        return lang.getString("Public_ServerTitle");
    if (userType == User::USER_TYPE_ISADMIN)
        return lang.getString("Public_AdminTitle");
    if (userType != User::USER_TYPE_ISUSER)
        return {};
    // Server and admin types were settled above, so this concerns ordinary users only. A room
    // manager who is also a visitor gets the manager title.
    if (roomAdmin == 1)
        return lang.getString("Public_ManagerTitle");
    return lang.getString(visitor == 1 ? "Public_SuffixVisitor" : "Public_UserTitle");
}

void Core::printLog(const QString& text) {
    if (model.config.debugFlag == u"true")
        emit notices.systemLine(text);
}

} // namespace parlobox
