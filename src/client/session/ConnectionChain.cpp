/*
 * Brings up the room's connections one after another and redials those that are lost. With a media
 * server the publishing connection leads to the playing one and that to the chat; peer to peer,
 * one video connection leads straight to the chat. Each status handler triggers the next step. A
 * loss starts a retry timer, and streams are announced as due again only once the chat is up. The
 * model's reconnectFlag governs both dialling and retrying.
 */
#include "client/session/ConnectionChain.h"

#include "client/core/Core.h"
#include "client/session/MediaAddresses.h"
#include "platform/net/NetConnection.h"

namespace parlobox {

namespace {

constexpr Milliseconds reconnectChatTime = 12s;
constexpr Milliseconds reconnectPublishVideoTime = 6s;
constexpr Milliseconds reconnectVideoTime = 6s;

// Values of the configuration's rtmptVideoType.
constexpr char PEER_TO_PEER[] = "0";
constexpr char MEDIA_SERVER[] = "1";

// A rejection does not count as a loss, so it starts no retry timer.
bool isLoss(const Text& code) {
    return code == status::CONNECT_FAILED || code == status::CONNECT_CLOSED;
}

} // namespace

ConnectionChain::ConnectionChain(Core& core, MediaAddresses& addresses)
    : m_core(core),
      m_addresses(addresses),
      m_queueCheck(core),
      m_chat{core.model.connections.red5NetConnection, core.model.connections.chatConnectOK, reconnectChatTime,
             [this] { red5ReConnection(); }, Timer(core.clock)},
      m_publishVideo{core.model.connections.publishVideoNetConnection, core.model.connections.publishVideoConnectOK,
                     reconnectPublishVideoTime, [this] { retryVideo(m_publishVideo); }, Timer(core.clock)},
      m_video{core.model.connections.videoNetConnection, core.model.connections.videoConnectOK, reconnectVideoTime,
              [this] { retryVideo(m_video); }, Timer(core.clock)},
      m_waitPublishChatConnectOkTimer(core.clock),
      m_waitChatConnectOkTimer(core.clock),
      m_p2pRetry(core.clock),
      m_factory(core) {
    QmliveController& bus = core.bus;
    bus.addCommand(ConnectEvent::CONNECT_PUBLISH_VIDEO_EVENT, [this](const Value&) { connectPublishVideo(); });
    bus.addCommand(ConnectEvent::CONNECT_VIDEO_EVENT,
                   [this](const Value& event) { connectPlayVideo(parse<ConnectEvent>(event).rtmp); });
    bus.addCommand(ConnectEvent::CONNECT_EVENT, [this](const Value&) { connectChat(); });
    bus.addCommand(ConnectEvent::CONNECT_P2P_EVENT, [this](const Value&) { connectP2P(); });
    // The one peer-to-peer connection carries the own streams too, so it stands for the publishing connection.
    observe(this, core.model.connections.videoConnectOK, [this](bool isUp) {
        if (m_core.model.config.rtmptVideoType == PEER_TO_PEER)
            m_core.model.connections.publishVideoConnectOK = isUp;
    });
}

void ConnectionChain::connectVideo(bool publish, const Text& playUrl) {
    m_core.stores.getSettingLSO();
    m_core.stores.getFontLSO();
    // Peer to peer wins over `publish`, since one connection then carries both directions.
    // `playUrl` matters only to the playing connection.
    const EventType type = m_core.model.config.rtmptVideoType == PEER_TO_PEER ? ConnectEvent::CONNECT_P2P_EVENT
                           : publish ? ConnectEvent::CONNECT_PUBLISH_VIDEO_EVENT
                                     : ConnectEvent::CONNECT_VIDEO_EVENT;
    m_core.bus.dispatch(type, ConnectEvent{playUrl});
    emit m_core.notices.showTips(m_core.lang.getString("Public_ConnectingVideoServer"));
    m_core.ticker.restart();
}

void ConnectionChain::reset() {
    // This cancels pending retries and waits only; connections and their up flags stay as they
    // are.
    for (Timer* timer : {&m_chat.retryTimer, &m_publishVideo.retryTimer, &m_video.retryTimer,
                         &m_waitPublishChatConnectOkTimer, &m_waitChatConnectOkTimer, &m_p2pRetry})
        timer->stop();
    m_queueCheck.reset();
}

void ConnectionChain::connectPublishVideo() {
    // The type has to match too, so a publishing event does nothing in a peer-to-peer room.
    if (!mayConnect(m_publishVideo, MEDIA_SERVER))
        return;
    m_publishVideo.connection = m_factory.createPublishVideoNetConnection(
        m_addresses.getRtmptPublishVideo(), [this](const Value& info) { onPublishVideoStatus(info); },
        videoArguments());
}

void ConnectionChain::connectPlayVideo(const Text& url) {
    if (!mayConnect(m_video, MEDIA_SERVER))
        return;
    m_video.connection = m_factory.createVideoNetConnection(
        url.isEmpty() ? m_addresses.getRtmptVideo() : url.str(), [this](const Value& info) { onPlayVideoStatus(info); },
        videoArguments());
}

void ConnectionChain::connectChat() {
    const QmliveModelLocator& model = m_core.model;
    // Unlike mayConnect(), this does not look at whether the chat is already up. The dispatches in
    // this class therefore happen only while it is down.
    if (!model.connections.reconnectFlag)
        return;
    const Object service{{"domain", model.config.domain}, {"proxyUrl", model.config.httpUrl}};
    m_chat.connection = m_factory.createChatNetConnection(
        m_addresses.getRtmptChat() + "room_" + model.room().id().str(),
        [this](const Value& info) { onChatStatus(info); }, {toValue(model.self()), toValue(model.room()), service});
}

void ConnectionChain::connectP2P() {
    if (!mayConnect(m_video, PEER_TO_PEER))
        return;
    const QString url = m_core.model.deployment.rtmfpVideo + m_core.model.webConfig.text("developID");
    m_video.connection = m_factory.createP2PNetConnection(url, [this](const Value& info) { onP2PStatus(info); });
}

List ConnectionChain::videoArguments() const {
    return {toValue(m_core.model.self()), Object{{"streamPrefix", m_core.model.config.webName}}};
}

bool ConnectionChain::mayConnect(const Link& link, const char* rtmptVideoType) const {
    const QmliveModelLocator& model = m_core.model;
    return model.connections.reconnectFlag && !link.isUp() && model.config.rtmptVideoType == rtmptVideoType;
}

void ConnectionChain::onPublishVideoStatus(const Value& info) {
    if (!trackVideo(m_publishVideo, info))
        return;
    // On the first pass the chat does not exist yet, so the signal waits until the rest of the
    // chain has come up.
    whenChatIsUp(m_waitPublishChatConnectOkTimer, [this] { emit republishDue(); });
    m_core.model.connections.checkPortFlag = false;
    // After a mere reconnect of the publishing side the playing connection is still there and has
    // its own retry timer.
    if (!m_video.connection)
        m_core.bus.dispatch(ConnectEvent::CONNECT_VIDEO_EVENT);
}

void ConnectionChain::onPlayVideoStatus(const Value& info) {
    // The loss has to be noted before trackVideo() makes the handler return. It is what separates
    // a reconnect, whose streams must be played again, from the first connect.
    m_videoReconnectFlag = m_videoReconnectFlag || isLoss(info["code"].toText());
    if (!trackVideo(m_video, info))
        return;
    whenChatIsUp(m_waitChatConnectOkTimer, [this] {
        if (m_videoReconnectFlag)
            emit replayDue();
    });
    // Only the first success has to open the chat; an existing chat connection is redialled by its
    // own timer.
    if (m_chat.connection)
        return;
    m_queueCheck.askUntilPassed([this] {
        // The chat connection's own timer may have been quicker.
        if (!m_chat.isUp())
            m_core.bus.dispatch(ConnectEvent::CONNECT_EVENT);
    });
    m_core.model.self().peerID = nullptr;
}

void ConnectionChain::onChatStatus(const Value& info) {
    if (track(m_chat, info))
        emit chatConnected();
    else if (info["code"].toText() == status::CONNECT_REJECTED)
        emit chatRejected(info["application"].toText());
}

// This way does not use track(), so a loss leaves the video link marked as up until retryP2P()
// runs six seconds later. A peer that connects before the chat is up is not announced.
void ConnectionChain::onP2PStatus(const Value& info) {
    const Text code = info["code"].toText();
    if (code == status::CONNECT_SUCCESS)
        onP2PConnected();
    else if (code == status::PEER_CONNECT_SUCCESS && m_chat.isUp())
        emit peerConnected();
    else if (isLoss(code))
        m_p2pRetry.startOnce(reconnectVideoTime, [this] { retryP2P(); });
}

void ConnectionChain::onP2PConnected() {
    m_video.isUp = true;
    // A chat that is already up means that the video connection has come back, not that the chain
    // is starting.
    if (m_chat.isUp()) {
        emit m_core.notices.closeTips();
        // The streams of the lost connection ended with it; the peers, who kept their ids, are found again.
        whenChatIsUp(m_waitChatConnectOkTimer, [this] { emit replayDue(); });
        return;
    }
    emit m_core.notices.tipsSubject(m_core.lang.getString("Public_ConnectingInteractiveServer") +
                                    m_core.lang.getString("Public_F5RefreshToReconnect"));
    // connectChat() sends the own user as an argument, so the peer id has to be stored before the
    // event goes out.
    m_core.model.self().peerID = m_video.connection->nearID();
    m_core.bus.dispatch(ConnectEvent::CONNECT_EVENT);
}

// Returns true only for a success. Any other code still marks the attempt as answered, which is
// what allows the next retry.
bool ConnectionChain::track(Link& link, const Value& info) {
    const Text code = info["code"].toText();
    link.hasReported = true;
    if (isLoss(code))
        onLost(link);
    if (code != status::CONNECT_SUCCESS)
        return false;
    link.retryTimer.stop();
    link.isUp = true;
    return true;
}

bool ConnectionChain::trackVideo(Link& link, const Value& info) {
    // track() would leave the up flag alone on a rejection, so it is cleared here.
    if (info["code"].toText() == status::CONNECT_REJECTED) {
        m_core.model.connections.red5ConnectError = m_core.lang.getString("ConnectCommand_ErrorConnectingReject");
        link.isUp = false;
    }
    if (!track(link, info))
        return false;
    emit m_core.notices.closeTips();
    return true;
}

void ConnectionChain::onLost(Link& link) {
    link.hasReported = true;
    // The timer keeps firing until track() sees a success; without reconnectFlag the link is just
    // marked as down.
    if (m_core.model.connections.reconnectFlag)
        link.retryTimer.start(link.retryPeriod, link.retry);
    link.isUp = false;
}

void ConnectionChain::close(Link& link) {
    link.isUp = false;
    // The link lets go of the connection before closing it, so whatever close() sets off already
    // finds the link empty.
    NetConnection* connection = std::exchange(link.connection, nullptr);
    if (!connection)
        return;
    // An attempt that is dropped reports nothing, and would keep the timer from ever trying again.
    if (!connection->connected())
        onLost(link);
    connection->close();
}

// Each report pays for one retry, so a slow attempt is not cut off by the next one. If a video
// attempt is still unanswered when the timer fires after 6 seconds, nothing happens; if it has
// failed by the next firing, that one redials. The report is used up even when the other two
// conditions refuse.
bool ConnectionChain::takeRetry(Link& link) {
    return std::exchange(link.hasReported, false) && m_core.model.connections.reconnectFlag && !link.isUp();
}

void ConnectionChain::retryVideo(Link& link) {
    if (takeRetry(link))
        connectVideo(&link == &m_publishVideo);
}

void ConnectionChain::red5ReConnection() {
    // The link is judged inside the callback, as it stands when the queue check answers and not
    // when the timer fired.
    m_queueCheck.ask([this] {
        if (takeRetry(m_chat))
            m_core.bus.dispatch(ConnectEvent::CONNECT_EVENT);
    });
}

void ConnectionChain::retryP2P() {
    if ((m_video.connection && m_video.connection->connected()) || !m_core.model.connections.reconnectFlag)
        return;
    // The flag still says up from before the loss, and mayConnect() would refuse to dial with it
    // set.
    m_video.isUp = false;
    connectVideo();
}

// Looks every two seconds and acts once. The timer is captured by reference, so it has to be a
// member that outlives the wait. It is stopped before the action, so that an action which starts
// it again is not undone.
void ConnectionChain::whenChatIsUp(Timer& timer, std::function<void()> action) {
    timer.start(2s, [this, &timer, action = std::move(action)] {
        if (!m_chat.isUp())
            return;
        timer.stop();
        action();
    });
}

} // namespace parlobox
