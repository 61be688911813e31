#pragma once

#include "client/core/Core.h"

namespace parlobox {

class Streams;
class Wall;

/// What the parts of the stage work with, and the steps that several of them take.
struct StageContext {
    Core& core;
    Streams& streams;
    Wall& wall;
    LiveRoom& live = core.model.live;
    /// While the room is being recorded, only the host brings people on stage.
    bool recordFlag = false;

    User& self() const { return core.model.self(); }
    Room& room() const { return core.model.room(); }
    bool isSelf(const auto& userOrID) const { return core.model.isSelf(userOrID); }

    /// Sets the handler of a stage message. Whatever it does, stopUnlessShown() follows.
    void handle(EventType type, QmliveController::Command handler);
    template <typename Owner, typename Message>
    void handle(EventType type, Owner* owner, void (Owner::*handler)(const Message&)) {
        handle(type, [owner, handler](const Value& message) {
            if constexpr (std::same_as<Message, Value>)
                (owner->*handler)(message);
            else
                (owner->*handler)(parse<Message>(message));
        });
    }

    void systemLine(const QString& key, const auto&... args) const {
        emit core.notices.systemLine(core.lang.getStrings(key, args...));
    }
    void toast(const QString& key, const auto&... args) const {
        emit core.notices.toast(core.lang.getStrings(key, args...));
    }

    /// Nobody's camera stays on while no tile or cell shows him.
    void stopUnlessShown() const;
    /// If a cell shows the own user, publishes anew and marks him as being on the wall.
    void takeOwnSeat() const;
    void markSelfOffStage() const;
    void setOwnMicrophone(bool on) const;
    void closeEnlargedViewsOf(const Text& userID) const;
    void setHostBufferTime() const;
    /// True, after telling the user so, when the recording forbids him to bring anybody on stage.
    bool refuseWhileRecording() const;
};

/// False for an absent record, and for one without an id.
inline bool isSomebody(const UserPtr& user) {
    return user && !user->id().isEmpty();
}

inline bool hasID(const UserPtr& user, const Text& id) {
    return user && user->id() == id;
}

} // namespace parlobox
