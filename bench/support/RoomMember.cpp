#include "bench/support/RoomMember.h"

#include "bench/support/Lesson.h"
#include "platform/net/NetConnection.h"
#include "platform/net/SharedObject.h"

namespace parlobox::bench {

RoomMember::RoomMember(Lesson& lesson, const QString& account, const QString& roomID, const Object& devices)
    : m_lesson(lesson), m_connection(std::make_unique<NetConnection>(lesson.clock())) {
    bool entered = false;
    QObject::connect(m_connection.get(), &NetConnection::netStatus, m_connection.get(),
                     [&entered](const Value& info) { entered |= info["code"] == status::CONNECT_SUCCESS; });
    // What a client without devices says of itself.
    Object self{{"account", account},
                {"password", seed::PASSWORD},
                {"uniqueCode", "member-" + account},
                {"hasCamera", 0},
                {"hasMic", 0}};
    for (const auto& [name, value] : devices)
        self.set(name, value);
    m_connection->connect(lesson.rtmpUrl() + "/chat/room_" + roomID, {self, Object{{"id", roomID}}, Object{}});
    if (!waitFor([&] { return entered; }, 30s))
        throw BenchError(account.toStdString() + " could not enter room " + roomID.toStdString());
    QObject::disconnect(m_connection.get(), &NetConnection::netStatus, m_connection.get(), nullptr);
}

RoomMember::~RoomMember() = default;

SharedObject& RoomMember::sharedObject(const QString& name) {
    std::unique_ptr<SharedObject>& object = m_objects[name];
    if (object)
        return *object;
    object = std::make_unique<SharedObject>(name);
    bool synchronised = false;
    QObject::connect(object.get(), &SharedObject::sync, object.get(),
                     [&synchronised](const std::vector<SharedObjectChange>&) { synchronised = true; });
    object->connect(*m_connection);
    if (!waitFor([&] { return synchronised; }, 30s))
        throw BenchError("the server did not hand over " + name.toStdString());
    QObject::disconnect(object.get(), &SharedObject::sync, object.get(), nullptr);
    return *object;
}

} // namespace parlobox::bench
