#pragma once

#include "client/chat/Message.h"
#include "client/core/QmliveController.h"

namespace parlobox {

/// A chat message to the room, or the removal of one.
struct MessageEvent {
    static constexpr EventType MESSAGE_EVENT{"messageEvent"};
    static constexpr EventType DELETE_MESSAGE_EVENT{"deleteMessageEvent"};
    // No command takes these two, so the server's copies are dropped.
    static constexpr EventType TOP_MESSAGE_EVENT{"topMessageEvent"};
    static constexpr EventType DELETE_TOP_MESSAGE_EVENT{"deleteTopMessageEvent"};

    MessagePtr message;
    Text messageCode;
    Value user;

    void fields(auto&& visit) {
        visit("message", message);
        visit("messageCode", messageCode);
        visit("user", user);
    }
};

/// Forbids or allows private chat in the room. The server relays the flag as `forbidPrivateChat`.
struct ForbidPrivateChatEvent {
    static constexpr EventType FORBID_PRIVATE_CHAT_EVENT{"forbidPrivateChatEvent"};

    Text operatorType;
    double forbidPrivateChatFlag = 0;

    void fields(auto&& visit) {
        visit("operatorType", operatorType);
        visit("forbidPrivateChatFlag", forbidPrivateChatFlag);
    }
};

/// What a client is told of the switch.
struct ForbidPrivateChatNotice {
    Text operatorType;
    double forbidPrivateChat = 0;

    void fields(auto&& visit) {
        visit("operatorType", operatorType);
        visit("forbidPrivateChat", forbidPrivateChat, NEEDED);
    }
};

} // namespace parlobox
