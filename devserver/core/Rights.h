#pragma once

#include "platform/amf/Value.h"

namespace parlobox::devserver {

/// What a message or an action asks of its sender. Each includes those before it.
enum class Right {
    Anyone,
    User,    ///< Logged in, as a member or a visitor.
    Manager, ///< `roomAdmin` is 1.
    Host,
    Admin,
    Server, ///< No client: the message can only be injected.
};

inline Right rightOf(const Object& user) {
    if (user["userType"] == "isAdmin")
        return Right::Admin;
    if (user["userType"] == "isServer")
        return Right::Host;
    return user["roomAdmin"] == 1 ? Right::Manager : Right::User;
}

} // namespace parlobox::devserver
