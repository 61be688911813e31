#pragma once

#include "platform/rtmp/Messages.h"

#include <vector>

namespace parlobox::rtmp {

struct SharedObjectEvent {
    enum class Type : quint8 {
        Use = 1,
        Release = 2,
        RequestChange = 3,
        Change = 4,
        Success = 5,
        Send = 6,
        Status = 7,
        Clear = 8,
        Removed = 9,
        RequestRemove = 10,
        UseSuccess = 11,
    };

    Type type;
    /// The slot, the method of a Send, or the code of a Status.
    QString name = {};
    /// The slot's value, the arguments of a Send, or the level of a Status.
    List values = {};

    bool operator==(const SharedObjectEvent&) const = default;
};

struct SharedObjectMessage {
    QString name;
    quint32 version = 0;
    bool persistent = false;
    std::vector<SharedObjectEvent> events;

    bool operator==(const SharedObjectMessage&) const = default;
};

Message toMessage(const SharedObjectMessage& message, ObjectEncoding encoding);
/// Events of unknown types are skipped.
Parsed<SharedObjectMessage> parseSharedObject(const Message& message);

} // namespace parlobox::rtmp
