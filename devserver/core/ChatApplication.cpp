#include "devserver/core/ChatApplication.h"

#include "devserver/core/Service.h"

#include <QLoggingCategory>

#include <algorithm>

namespace parlobox::devserver {

namespace {

Q_LOGGING_CATEGORY(lcChat, "parlobox.devserver.chat", QtInfoMsg)

/// A client's word is taken for its own devices and software, and for nothing else.
void adoptDeviceFacts(Object& user, const Value& claimed) {
    adopt(user, claimed,
          {"uniqueCode", "status", "hasCamera", "hasMic", "publishVideoFlag", "publishAudioFlag", "avHardwareDisable",
           "mmsDirectory", "platform", "ptzFlag", "os", "browser", "peerID", "version", "videoID"});
}

bool isSameLogin(const Member& member, const Value& claimed) {
    const QString code = claimed["uniqueCode"].toString();
    return !code.isEmpty() && member.user["uniqueCode"] == code;
}

std::optional<QString> entryRefusal(Room& room, const Object& user, const QDateTime& now) {
    // As a kicked client locks itself: against a user, also a manager, and not against the host or an administrator.
    if (user["userType"] == "isUser" && room.keepsOut(user["id"].toString(), now))
        return "error_user_kicked";
    // Someone has to be able to come in and unlock; and a member who reconnects has a seat already.
    if (rightOf(user) >= Right::Manager || room.member(user["id"].toString()))
        return std::nullopt;
    if (room.record["lock"] == 1)
        return "error_room_locked";
    if (std::ssize(room.listedUsers()) >= room.record["roomMaxUsers"].toInt())
        return "error_room_maxUsers";
    if (user["visitor"] == 1 && room.record["visitor"] == 0)
        return "error_room_visitor";
    return std::nullopt;
}

} // namespace

ChatApplication::ChatApplication(Service& service) : m_service(service) {
    addMethod(messageMethod(), [this](Peer& peer, const List& args) {
        receive(peer, argument(args, 0));
        return Value(nullptr);
    });
}

QString ChatApplication::messageMethod() {
    return RED5_METHOD;
}

void ChatApplication::on(const QString& type, Right right, Handler handler) {
    Q_ASSERT_X(!m_routes.contains(type), "a second handler", qPrintable(type));
    m_routes.insert(type, {right, std::move(handler)});
}

void ChatApplication::relay(const QString& type, Right right) {
    on(type, right, &RoomMessage::broadcast);
}

void ChatApplication::onSharedObject(const QString& name, SharedObjectRule rule) {
    m_sharedObjectRules.emplace(name, std::move(rule));
}

bool ChatApplication::apply(Room& room, const Object& message, Member* sender) {
    RoomMessage received{room, sender, withoutPasswords(message).object()};
    const Route route = m_routes.value(received.type(), {Right::Server, &RoomMessage::broadcast});
    if (received.type().isEmpty() || received.right() < route.right) {
        qCInfo(lcChat) << "dropped" << received.type().left(80) << "in room" << room.id();
        return false;
    }
    if (sender && message.contains("operatorType"))
        received.body.set("operatorType", sender->user["userType"]);
    route.handler(received);
    return true;
}

void ChatApplication::putOut(Room& room, Member& member, const Text& errorClass) {
    if (!errorClass.isNull())
        member.send({{"red5Type", "disconnectEvent"}, {"errorClass", errorClass}});
    member.peer->close();
    leave(room, member, errorClass);
}

std::optional<QString> ChatApplication::refusal(Peer& peer, const List& args) {
    const Value claimed = argument(args, 0);
    m_service.journal.add({Journal::Kind::Connect, "chat", claimed["id"].toString(), peer.instance(), args});
    if (m_service.settings.chatRefusal)
        return m_service.settings.chatRefusal;

    const Account* account =
        m_service.accounts.authenticate(claimed["account"].toString(), claimed["password"].toString());
    if (!account)
        return "error_user_password";
    Room* room = roomOf(peer);
    return room ? entryRefusal(*room, room->userFor(*account), m_service.clock.now()) : "error_room_unknown";
}

void ChatApplication::onConnect(Peer& peer, const List& args) {
    Room& room = *roomOf(peer);
    const Member& member = admit(room, peer, argument(args, 0));
    member.send(snapshot(room, member));
    room.broadcast(joinNotice(room, member));
}

Member& ChatApplication::admit(Room& room, Peer& peer, const Value& claimed) {
    const Account& account = *m_service.accounts.find(claimed["account"].toString());
    Member* earlier = room.member(account.id());
    // A client that is back before its old connection was found dead keeps its place, on the floor or the wall too.
    const bool resumes = earlier && isSameLogin(*earlier, claimed);
    if (resumes)
        earlier->peer->close();
    else if (earlier)
        putOut(room, *earlier, "repeatLogin");

    Member& member = resumes ? *earlier : room.members().emplace_back(Member{room.userFor(account)});
    member.peer = &peer;
    member.user.set("clientID", QString::number(++m_lastClientID));
    adoptDeviceFacts(member.user, claimed);
    if (!resumes) {
        member.user.set("netType", "LAN-" + m_service.host);
        for (const auto& feature : m_features)
            feature->onJoin(room, member);
    }
    return member;
}

void ChatApplication::onDisconnect(Peer& peer) {
    if (const Member* member = memberOf(peer))
        leave(*roomOf(peer), *member, "");
}

SharedObjects* ChatApplication::sharedObjects(Peer& peer) {
    return memberOf(peer) ? &roomOf(peer)->sharedObjects : nullptr;
}

bool ChatApplication::permits(Peer& peer, const rtmp::SharedObjectMessage& request,
                              const rtmp::SharedObjectEvent& event) {
    const Member* member = memberOf(peer);
    if (!member)
        return false;
    // The first use would decide the persistence for everyone, and no client asks for a persistent object.
    const SharedObjectRule rule = m_sharedObjectRules.value(request.name);
    if (rule && !request.persistent && rule(*member, event))
        return true;
    qCInfo(lcChat) << "refused" << event.name.left(80) << "on" << request.name.left(80) << "in room"
                   << roomOf(peer)->id();
    return false;
}

Room* ChatApplication::roomOf(const Peer& peer) const {
    const QString name = peer.instance().section('/', -1, -1, QString::SectionSkipEmpty);
    return name.startsWith("room_") ? m_service.rooms.find(name.mid(5)) : nullptr;
}

Member* ChatApplication::memberOf(const Peer& peer) const {
    Room* room = roomOf(peer);
    if (!room)
        return nullptr;
    const auto found = std::ranges::find(room->members(), &peer, &Member::peer);
    return found == room->members().end() ? nullptr : &*found;
}

void ChatApplication::receive(const Peer& peer, const Value& message) {
    Member* sender = memberOf(peer);
    if (!sender)
        return;
    m_service.journal.add({.kind = Journal::Kind::Message,
                           .name = message["red5Type"].toString(),
                           .userID = sender->id(),
                           .message = message});
    apply(*roomOf(peer), message.object(), sender);
}

void ChatApplication::leave(Room& room, const Member& member, const QString& errorClass) {
    // A copy, since `member` is the row that goes.
    const Member leaver = member; // NOLINT(performance-unnecessary-copy-initialization)
    room.rememberRights(leaver);
    room.members().remove_if([&](const Member& other) { return other.peer == leaver.peer; });
    if (leaver.isHost())
        room.record.set("synch", 0);
    // The notice goes first: clients find the row to remove by the record as it was listed.
    room.broadcast({{"red5Type", "leaveNotifyEvent"}, {"user", leaver.user}, {"errorClass", errorClass}});
    for (const auto& feature : m_features)
        feature->onLeave(room, leaver);
}

Object ChatApplication::snapshot(Room& room, const Member& receiver) const {
    const Member* host = room.host();
    Object snapshot{{"red5Type", "loadRoomDataEvent"},
                    {"room", room.record},
                    {"user", receiver.user},
                    {"endRoomTiming", room.minutesLeft(m_service.clock.now())},
                    {"serverUser", host ? Value(host->user) : Value(nullptr)},
                    {"roomUserList", room.listedUsers()}};
    for (const auto& feature : m_features)
        feature->addToSnapshot(room, receiver, snapshot);
    return snapshot;
}

Object ChatApplication::joinNotice(const Room& room, const Member& joiner) const {
    return merged({{"red5Type", "onlineNotifyEvent"},
                   {"user", joiner.user},
                   {"endRoomTiming", room.minutesLeft(m_service.clock.now())}},
                  pick(room.record, {"note", "roomMaxUsers", "discussFlag", "videosFlag", "roomMode", "dibbling",
                                     "callFlag", "downloadFlag", "saveChatFlag", "endRoomTime"}));
}

} // namespace parlobox::devserver
