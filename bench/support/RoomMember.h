#pragma once

#include "platform/amf/Value.h"

#include <QString>

#include <map>
#include <memory>

namespace parlobox {
class NetConnection;
class SharedObject;
} // namespace parlobox

namespace parlobox::bench {

class Lesson;

/// Somebody else in a room, over a chat connection of this process: whatever he sends reaches the clients under
/// measurement through the server, as another user's client would send it. Failures throw BenchError.
class RoomMember {
public:
    /// `devices` adds to what the member's client says of itself, such as a camera and its stream's name.
    RoomMember(Lesson& lesson, const QString& account, const QString& roomID, const Object& devices = {});
    ~RoomMember();
    Q_DISABLE_COPY_MOVE(RoomMember)

    /// The room's shared object of that name, once the server has handed over its slots.
    SharedObject& sharedObject(const QString& name);
    /// The peer id of that user, as the room last named it; empty if it has not.
    QString peerIDOf(const QString& account) const;

private:
    Lesson& m_lesson;
    std::unique_ptr<NetConnection> m_connection;
    std::map<QString, std::unique_ptr<SharedObject>> m_objects;
    std::map<QString, QString> m_peerIDs;
};

} // namespace parlobox::bench
