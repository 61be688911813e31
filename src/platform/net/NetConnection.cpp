/*
 * Keeps one current ServerLink and turns its signals into status reports and calls of the added
 * methods. connect() replaces the link, and endLink() is the one way to drop it, be it for
 * close(), a loss, a refusal or destruction. A handler may reconnect or destroy the object, so
 * m_link is cleared before an end is reported, and members are used after that only behind a
 * check.
 */
#include "platform/net/NetConnection.h"

#include "platform/net/ServerLink.h"
#include "platform/rtmfp/Certificate.h"

#include <QPointer>

#include <utility>

namespace parlobox {

NetConnection::NetConnection(Clock& clock, ObjectEncoding encoding, QObject* parent)
    : QObject(parent), m_clock(clock), m_encoding(encoding) {}

NetConnection::~NetConnection() {
    endLink();
}

void NetConnection::connect(const QString& url, const List& args) {
    const QPointer self(this);
    close();
    if (!self)
        return;
    // The handler of that close may have connected already; this later call wins.
    endLink();

    m_uri = url;
    m_link = new ServerLink(m_clock, url, args, m_encoding, m_peerIdentity.get());
    m_link->setPeerAdmission(m_peerAdmission);
    QObject::connect(m_link, &ServerLink::status, this, &NetConnection::netStatus);
    QObject::connect(m_link, &ServerLink::refused, this, &NetConnection::reportRefusal);
    QObject::connect(m_link, &ServerLink::called, this, &NetConnection::run);
    QObject::connect(m_link, &ServerLink::lost, this, [this] {
        // endLink() runs before the signal goes out, so a handler can connect anew. Its result
        // picks the code: a link that had opened is Closed, an attempt that never did has Failed.
        emit netStatus(endLink() ? status::info(status::CONNECT_CLOSED) : status::error(status::CONNECT_FAILED));
    });
}

void NetConnection::close() {
    if (endLink())
        emit netStatus(status::info(status::CONNECT_CLOSED));
}

void NetConnection::call(const QString& method, const List& args, Responder responder) {
    if (m_link)
        m_link->call(method, args, std::move(responder));
}

void NetConnection::addMethod(const QString& name, Method method) {
    // Adding a name again replaces its method, since QHash::emplace overwrites where the standard
    // maps would keep the first.
    m_methods.emplace(name, std::move(method));
}

bool NetConnection::connected() const {
    return m_link && m_link->isOpen();
}

QString NetConnection::nearID() const {
    return m_link ? m_link->nearID() : QString();
}

PeerIdentity NetConnection::newPeerIdentity(const std::vector<quint64>& groups) {
    return std::make_shared<const rtmfp::Identity>(groups.empty() ? rtmfp::Identity::forPeer()
                                                                  : rtmfp::Identity::forPeer(groups));
}

void NetConnection::setPeerAdmission(PeerAdmission admission) {
    m_peerAdmission = std::move(admission);
    if (m_link)
        m_link->setPeerAdmission(m_peerAdmission);
}

void NetConnection::reviewPeers() {
    if (m_link)
        m_link->reviewPeers();
}

bool NetConnection::endLink() {
    // Read first, since connected() is false once m_link is null.
    const bool wasOpen = connected();
    // m_link is already null when end() runs, so whatever that sets off finds the connection
    // closed.
    if (m_link)
        std::exchange(m_link, nullptr)->end();
    return wasOpen;
}

void NetConnection::reportRefusal(const Value& info) {
    const QPointer self(this);
    endLink();
    emit netStatus(info["code"].isString() ? info : status::error(status::CONNECT_REJECTED));
    // After a new connect from that handler, Closed would be taken for the new attempt's outcome.
    if (self && !m_link)
        emit netStatus(status::info(status::CONNECT_CLOSED));
}

void NetConnection::run(const rtmp::Command& call) {
    // The method may destroy us; the link lasts until the event loop, and sends nothing once it has ended.
    ServerLink* link = m_link;
    // A copy, so that the function outlives m_methods if it destroys us while it runs.
    if (const Method method = m_methods.value(call.name)) {
        link->answer(call.result(method(call.args)));
    } else {
        link->answer(call.noSuchMethod());
        emit asyncError("No method named " + call.name);
    }
}

} // namespace parlobox
