/*
 * Takes the user from the launch values to the first connection, each step started by the reply to
 * the one before: login, kick lock, room lookup, room password if asked, then the connection
 * chain. begin() clears what an earlier attempt left behind, and goBack() closes a failed attempt
 * by leading the user out. The login and password replies are bound to the stay's scope, a
 * lookup's reply to m_lookup, so replacing or resetting that object drops the reply. The same
 * lookup also serves as a plain refresh of the room, which stops before anything connects.
 */
#include "client/session/Entry.h"

#include "client/core/Core.h"
#include "client/session/ConnectionChain.h"
#include "client/session/MediaAddresses.h"
#include "client/session/OwnUser.h"
#include "client/session/Portal.h"
#include "client/session/RoomLookup.h"

namespace parlobox {

Entry::Entry(Core& core, const Environment& environment, MediaAddresses& addresses, ConnectionChain& connections,
             Portal& portal)
    : m_core(core), m_environment(environment), m_addresses(addresses), m_connections(connections), m_portal(portal) {
    connect(&core.stay, &Stay::ended, this, &Entry::reset);
}

void Entry::login() {
    const LaunchValues& launch = m_core.model.launch;
    // A visitor needs neither account nor password; with visitorFlag 0 both must be filled. This
    // comes before begin(), so an incomplete form leaves underWay and the connections as they
    // were.
    if (launch.visitorFlag == 0 && (launch.account().isEmpty() || launch.password.isEmpty())) {
        emit m_core.notices.closeLoading();
        m_core.model.view.currentStateIndex = STATE_VIEW_LOGIN;
        return;
    }
    begin();
    const Form params{{"roomID", launch.roomID()},
                      {"account", m_core.proxy.encodeChinese(launch.account())},
                      {"password", launch.password},
                      {"visitorFlag", numberToText(launch.visitorFlag)},
                      {"encryptPwdFlag", numberToText(launch.encryptPwdFlag)}};
    m_core.proxy.call({"login", params}, m_core.stay.scope(), [this](const ProxyReply& reply) { onLoginReply(reply); });
}

void Entry::enterRoom(const QString& roomID) {
    if (roomID.isEmpty()) {
        emit m_core.notices.toast(m_core.lang.getString("UILogin_RoomIDNotEmpty"));
        showRoomID = true;
        goBack();
        return;
    }
    // After a login this is the second begin(), but a room can also be entered without one, and
    // the old connections must be reset before roomID changes.
    begin();
    emit enteringRoom();
    m_core.model.launch.roomID = roomID;
    getRoomInfo(true);
}

void Entry::getRoomInfo(bool connFlag) {
    // A refresh would replace m_lookup and so drop the reply that the running entry waits for.
    if (!connFlag && underWay())
        return;
    Form params{{"roomID", m_core.model.launch.roomID()}};
    // onRoomInfoReply() reads a role from the reply under the same condition; change the two
    // together.
    if (connFlag && roomDecidesRole())
        params.set("userID", m_core.model.self().id());
    m_lookup = std::make_unique<QObject>();
    m_core.proxy.call({"roomInfo", params}, m_lookup.get(),
                      [this, connFlag](const ProxyReply& reply) { onRoomInfoReply(reply, connFlag); });
}

void Entry::checkRoomPassword(const QString& roomPassword) {
    if (roomPasswordAccepted())
        return;
    m_core.proxy.call({.action = "checkRoomPassword",
                       .params = {{"roomID", m_core.model.room().id()}, {"roomPassword", roomPassword}},
                       .method = HttpMethod::Post},
                      m_core.stay.scope(), [this](const ProxyReply& reply) { onRoomPasswordReply(reply); });
}

void Entry::begin() {
    m_connections.reset();
    m_lookup.reset();
    m_core.model.connections.reconnectFlag = true;
    roomPasswordAccepted = false;
    underWay = true;
}

void Entry::reset() {
    m_lookup.reset();
    underWay = false;
    roomPasswordAccepted = false;
}

void Entry::onLoginReply(const ProxyReply& reply) {
    if (!reply.succeeded()) {
        fail(reply);
        return;
    }
    QmliveModelLocator& model = m_core.model;
    model.live.currentUser = initializeUser(reply.root.child("user"), model.currentPlatform, m_environment);
    m_core.ticker.restart();
    // Only a plain user can be locked out. enterRoom() assigns to launch.roomID, hence it is given
    // a copy of that value.
    if (model.self().isUser() && checkKickLocalSO())
        goBack();
    else
        enterRoom(QString(model.launch.roomID()));
}

bool Entry::checkKickLocalSO() {
    const QString store = m_core.model.config.kickLocalSOName(m_core.model.launch.roomID());
    const auto kick = m_core.stores.getLocalShareObj(store);
    if (!kick)
        return false;
    const double passed = double(m_core.clock.now().toMSecsSinceEpoch()) - (*kick)["time"].toNumber();
    // kickTime is in minutes, the rest in whole seconds: with a kickTime of 10 and 125.4 seconds
    // passed, 600 - 125 leaves 475.
    const double remaining = m_core.model.webConfig.number("kickTime") * 60 - std::floor(passed / 1000);
    // Written as a negation so that NaN, which fails every comparison, counts as an expired lock
    // and the stored kick is cleared.
    if (!(remaining > 0)) {
        m_core.stores.clearLocalShareObj(store);
        return false;
    }
    const Lang& lang = m_core.lang;
    // Minutes are rounded up, so 475 seconds are shown as 8 minutes.
    const QString period = remaining < 60 ? lang.getStrings("UIInitialize_Second", remaining)
                                          : lang.getStrings("UIInitialize_Minute", std::ceil(remaining / 60));
    emit m_core.notices.toast(lang.getStrings("UIInitialize_KickedOut", period));
    return true;
}

void Entry::onRoomInfoReply(const ProxyReply& reply, bool connFlag) {
    if (!reply.succeeded()) {
        // A transport failure says nothing about the room number, so it leaves the flag as it is.
        showRoomID = showRoomID() || reply.outcome != ProxyReply::Outcome::TransportFailure;
        fail(reply);
        return;
    }
    QmliveModelLocator& model = m_core.model;
    if (connFlag && roomDecidesRole())
        adoptRole(model, reply.root.child("user"));
    const XmlElement room = reply.root.child("room");
    // For the room already held, the Room and its resolved addresses stay, so a refresh does not
    // disturb them. Another room must not inherit the old one's addresses.
    if (!model.live.currentRoom() || model.room().id() != room.text("id")) {
        m_addresses.forget();
        adoptRoom(model, room);
    }
    if (!connFlag)
        return;

    // Needed on both branches: once a password is accepted, connectVideo() runs without asking for
    // the addresses again.
    m_addresses.getRtmptVideo();
    m_addresses.getRtmptPublishVideo();
    if (needsRoomPassword()) {
        emit m_core.notices.closeLoading();
        model.view.currentStateIndex = STATE_VIEW_ROOMPASSWORD;
    } else {
        connectVideo();
    }
}

bool Entry::roomDecidesRole() const {
    const UserPtr& self = m_core.model.live.currentUser();
    return self && !self->isAdmin() && self->visitor() != 1;
}

// roomPwdVisitor 0 asks everyone, 1 asks visitors only, and another value asks nobody. With
// roomPwd 1 and roomPwdVisitor 1, a user whose visitor() is 0 gets in without a password. Admins
// are never asked.
bool Entry::needsRoomPassword() const {
    const User& self = m_core.model.self();
    const RoomInfo& room = m_core.model.roomInfo;
    const bool isAsked = room.roomPwdVisitor == 0 || (room.roomPwdVisitor == 1 && self.visitor() == 1);
    return !self.isAdmin() && room.roomPwd == 1 && isAsked;
}

// After a refusal or a failed request the entry stays under way, so the user can try again from
// the same view. The first check is for a password sent twice before the first reply came: the
// second success must not connect again.
void Entry::onRoomPasswordReply(const ProxyReply& reply) {
    if (roomPasswordAccepted())
        return;
    if (reply.succeeded()) {
        roomPasswordAccepted = true;
        connectVideo();
    } else if (reply.answered()) {
        emit m_core.notices.toast(reply.resultInfo(), 3);
    } else {
        emit m_core.notices.toast(m_core.lang.getString("Public_RequestFails"));
    }
}

void Entry::connectVideo() {
    // begin() has set this on the usual path, but getRoomInfo() can be called directly, after an
    // exit has cleared the flag.
    m_core.model.connections.reconnectFlag = true;
    m_connections.connectVideo(true);
}

void Entry::fail(const ProxyReply& reply) {
    emit m_core.notices.toast(reply.answered() ? reply.resultInfo() : m_core.lang.getString("UIInitialize_LoadError"));
    goBack();
}

void Entry::goBack() {
    underWay = false;
    emit m_core.notices.closeLoading();
    if (m_core.model.appData.upgradeIosFlag == 1)
        m_core.model.view.currentStateIndex = STATE_VIEW_LOGIN;
    else
        m_portal.showBackIeLater();
}

} // namespace parlobox
