/*
 * Enters a chat room as one more user and follows what the server tells that user. The constructor
 * runs the event loop until the connection is accepted; afterwards, whenever the loop runs,
 * incoming notices keep the map from account to peer id up to date. Shared objects are opened over
 * the same connection on first request and kept for later ones.
 */
#include "bench/support/RoomMember.h"

#include "bench/support/Lesson.h"
#include "platform/net/NetConnection.h"
#include "platform/net/SharedObject.h"

namespace parlobox::bench {

namespace {

/// Users come in the room's snapshot, in join notices and in changes, at various depths.
void findPeerIDs(const Value& value, std::map<QString, QString>& found) {
    if (value.isList()) {
        for (const Value& item : value.items())
            findPeerIDs(item, found);
    } else if (value.isObject()) {
        // An object counts as a user only with both a peer id and an account. A later mention of
        // the same account replaces the earlier id.
        if (const QString peerID = value["peerID"].toString(); !peerID.isEmpty() && value["account"].isString())
            found[value["account"].toString()] = peerID;
        // The search also goes on below an object that matched, since users may be nested in one
        // another's members.
        for (const auto& [name, member] : value.object())
            findPeerIDs(member, found);
    }
}

} // namespace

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
    // Registered before connecting, so that a notice sent during entry already finds its handler.
    m_connection->addMethod("onRed5EventListener", [this](const List& args) {
        for (const Value& message : args)
            findPeerIDs(message, m_peerIDs);
        return Value();
    });
    m_connection->connect(lesson.rtmpUrl() + "/chat/room_" + roomID, {self, Object{{"id", roomID}}, Object{}});
    if (!waitFor([&] { return entered; }, 30s))
        throw BenchError(account.toStdString() + " could not enter room " + roomID.toStdString());
    // The handler refers to the local `entered`, so it must be gone before the constructor
    // returns.
    QObject::disconnect(m_connection.get(), &NetConnection::netStatus, m_connection.get(), nullptr);
}

// Defined here because the header only declares NetConnection and SharedObject, and unique_ptr
// needs the whole types to delete them. Members go in reverse order, so the shared objects are
// destroyed before the connection they use.
RoomMember::~RoomMember() = default;

QString RoomMember::peerIDOf(const QString& account) const {
    const auto found = m_peerIDs.find(account);
    return found == m_peerIDs.end() ? QString() : found->second;
}

SharedObject& RoomMember::sharedObject(const QString& name) {
    std::unique_ptr<SharedObject>& object = m_objects[name];
    if (object)
        return *object;
    object = std::make_unique<SharedObject>(name);
    bool synchronised = false;
    // Listening starts before connect(), or the first sync could pass unseen and the wait would
    // run out.
    QObject::connect(object.get(), &SharedObject::sync, object.get(),
                     [&synchronised](const std::vector<SharedObjectChange>&) { synchronised = true; });
    object->connect(*m_connection);
    if (!waitFor([&] { return synchronised; }, 30s))
        throw BenchError("the server did not hand over " + name.toStdString());
    QObject::disconnect(object.get(), &SharedObject::sync, object.get(), nullptr);
    return *object;
}

} // namespace parlobox::bench
