#include "client/session/NetConnectionFactory.h"

#include "client/core/Core.h"
#include "platform/net/NetConnection.h"

#include <QUrl>

namespace parlobox {

namespace {

/// The addresses come from the room's data, so a connection speaks only the schemes of its kind. Another address is
/// given to the connection emptied, and fails as any unreachable one does.
QString checked(const QString& url, std::initializer_list<const char*> schemes) {
    const QString scheme = QUrl(url).scheme();
    return std::ranges::any_of(schemes, [&](const char* allowed) { return scheme == QLatin1String(allowed); })
               ? url
               : QString();
}

QString checkedRtmp(const QString& url) {
    return checked(url, {"rtmp", "rtmpt"});
}

} // namespace

NetConnectionFactory::NetConnectionFactory(Core& core) : m_core(core) {}

NetConnectionFactory::~NetConnectionFactory() {
    Connections& held = m_core.model.connections;
    held.red5NetConnection = held.publishVideoNetConnection = held.videoNetConnection = nullptr;
}

NetConnection* NetConnectionFactory::createChatNetConnection(const QString& url, const StatusHandler& onStatus,
                                                             const List& args) {
    return open(m_chat, checkedRtmp(url), onStatus, args);
}

NetConnection* NetConnectionFactory::createPublishVideoNetConnection(const QString& url, const StatusHandler& onStatus,
                                                                     const List& args) {
    return open(m_publishVideo, checkedRtmp(url), onStatus, args);
}

NetConnection* NetConnectionFactory::createVideoNetConnection(const QString& url, const StatusHandler& onStatus,
                                                              const List& args) {
    return open(m_video, checkedRtmp(url), onStatus, args);
}

NetConnection* NetConnectionFactory::createP2PNetConnection(const QString& url, const StatusHandler& onStatus) {
    m_core.model.connections.videoNetConnection = nullptr;
    m_peerToPeer.reset();
    return open(m_peerToPeer, checked(url, {"rtmfp"}), onStatus, {});
}

NetConnection* NetConnectionFactory::open(Slot& slot, const QString& url, const StatusHandler& onStatus,
                                          const List& args) {
    if (!slot) {
        const auto encoding = &slot == &m_chat ? ObjectEncoding::Amf3 : ObjectEncoding::Amf0;
        slot = std::make_unique<NetConnection>(m_core.networkClock, encoding);
        QObject::connect(slot.get(), &NetConnection::netStatus, onStatus);
        // Peers can call on a peer-to-peer connection, and must not be able to speak for the room.
        if (&slot != &m_peerToPeer)
            addNetClient(*slot);
        else
            admitRoomMembers(*slot);
    }
    slot->connect(url, args);
    return slot.get();
}

/// Our direct streams are for the room alone. A peer id is no secret: the room's data names it, and it stays the same
/// for as long as the client runs, so somebody who has left or been kicked, or never entered, would know it too.
void NetConnectionFactory::admitRoomMembers(NetConnection& connection) {
    connection.setPeerIdentity(
        m_peerIdentity ? m_peerIdentity
                       : m_peerIdentity = NetConnection::newPeerIdentity(m_core.model.deployment.rtmfpGroups));
    const UserList& users = m_core.model.live.userList;
    connection.setPeerAdmission([&users](const QString& peerID) {
        return std::ranges::any_of(users.rows(), [&](const UserList::Row& user) {
            return user->peerID().str().compare(peerID, Qt::CaseInsensitive) == 0;
        });
    });
    // A change of the list can take several steps, as a rejoin removes the user's rows before it adds the new one:
    // the rule is asked again once the message in hand is dealt with, so that it sees the list as that leaves it.
    const auto review = [&connection, isDue = std::make_shared<bool>(false)] {
        if (std::exchange(*isDue, true))
            return;
        QMetaObject::invokeMethod(
            &connection,
            [&connection, isDue] {
                *isDue = false;
                connection.reviewPeers();
            },
            Qt::QueuedConnection);
    };
    QObject::connect(&users, &UserList::rowsInserted, &connection, review);
    QObject::connect(&users, &UserList::rowsRemoved, &connection, review);
    QObject::connect(&users, &UserList::modelReset, &connection, review);
    QObject::connect(&users, &UserList::dataChanged, &connection, review);
}

void NetConnectionFactory::addNetClient(NetConnection& connection) {
    connection.addMethod("onRed5EventListener",
                         [this](const List& args) { return m_core.bus.onRed5EventListener(argument(args, 0)); });
    for (const char* ignored : {"onBWDone", "close"})
        connection.addMethod(ignored, [](const List&) { return Value(); });
}

} // namespace parlobox
