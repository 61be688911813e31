#pragma once

#include "client/core/QmliveController.h"
#include "client/session/NetConnectionFactory.h"
#include "client/session/QueueCheck.h"
#include "platform/system/Clock.h"

namespace parlobox {

class MediaAddresses;

struct ConnectEvent {
    static constexpr EventType CONNECT_PUBLISH_VIDEO_EVENT{"connectPublishVideoEvent"};
    static constexpr EventType CONNECT_VIDEO_EVENT{"connectVideoEvent"};
    static constexpr EventType CONNECT_EVENT{"connectEvent"};
    static constexpr EventType CONNECT_P2P_EVENT{"connectP2PEvent"};

    /// In place of the resolved play address.
    Text rtmp;

    void fields(auto&& visit) { visit("rtmp", rtmp); }
};

/// Opens a room's connections in order (publish video, play video, queue check, chat; or peer-to-peer, chat), and
/// opens each again when it is lost, for as long as the model's `reconnectFlag` allows.
class ConnectionChain : public QObject {
    Q_OBJECT

public:
    ConnectionChain(Core& core, MediaAddresses& addresses);

    void connectVideo(bool publish = false, const Text& playUrl = {});

    // Closing a connection starts its reconnect timer, as losing it does.
    void red5Disconnect() { close(m_chat); }
    void publishVideoDisconnect() { close(m_publishVideo); }
    void videoDisconnect() { close(m_video); }

    /// Stops every timer and retry, so that nothing of an earlier stay connects during the next entry.
    void reset();

signals:
    void chatConnected();
    /// `reason` is null when the server gave none.
    void chatRejected(const parlobox::Text& reason);
    /// The room is up after the publishing connection was opened.
    void republishDue();
    /// The room is up after the playing connection came back.
    void replayDue();
    /// Another client has opened a stream to this one.
    void peerConnected();

private:
    struct Link {
        NetConnection*& connection;
        Observable<bool>& isUp;
        Milliseconds retryPeriod;
        std::function<void()> retry;
        Timer retryTimer;
        /// The last attempt has reported; until it does, no other starts.
        bool hasReported = false;
    };

    void connectPublishVideo();
    void connectPlayVideo(const Text& url);
    void connectChat();
    void connectP2P();
    List videoArguments() const;
    bool mayConnect(const Link& link, const char* rtmptVideoType) const;

    void onPublishVideoStatus(const Value& info);
    void onPlayVideoStatus(const Value& info);
    void onChatStatus(const Value& info);
    void onP2PStatus(const Value& info);
    void onP2PConnected();
    /// Keeps the link's flags and timer; true on success.
    bool track(Link& link, const Value& info);
    bool trackVideo(Link& link, const Value& info);
    void onLost(Link& link);
    void close(Link& link);

    bool takeRetry(Link& link);
    void retryVideo(Link& link);
    void red5ReConnection();
    void retryP2P();
    void whenChatIsUp(Timer& timer, std::function<void()> action);

    Core& m_core;
    MediaAddresses& m_addresses;
    QueueCheck m_queueCheck;
    Link m_chat;
    Link m_publishVideo;
    Link m_video;
    Timer m_waitPublishChatConnectOkTimer;
    Timer m_waitChatConnectOkTimer;
    Timer m_p2pRetry;
    bool m_videoReconnectFlag = false;
    NetConnectionFactory m_factory;
};

} // namespace parlobox
