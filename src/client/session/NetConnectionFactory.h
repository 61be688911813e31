#pragma once

#include "platform/amf/Value.h"

#include <functional>
#include <memory>

namespace parlobox {

struct Core;
class NetConnection;
namespace rtmfp {
struct Identity;
}

/// Owns the connection objects. The three RTMP connections are made once and reused; a peer-to-peer connection
/// cannot be, so each request makes a new one.
class NetConnectionFactory {
public:
    /// A reused connection keeps the handler of its first request.
    using StatusHandler = std::function<void(const Value& info)>;

    explicit NetConnectionFactory(Core& core);
    ~NetConnectionFactory();

    NetConnection* createChatNetConnection(const QString& url, const StatusHandler& onStatus, const List& args);
    NetConnection* createPublishVideoNetConnection(const QString& url, const StatusHandler& onStatus, const List& args);
    NetConnection* createVideoNetConnection(const QString& url, const StatusHandler& onStatus, const List& args);
    NetConnection* createP2PNetConnection(const QString& url, const StatusHandler& onStatus);

private:
    using Slot = std::unique_ptr<NetConnection>;

    NetConnection* open(Slot& slot, const QString& url, const StatusHandler& onStatus, const List& args);
    void admitRoomMembers(NetConnection& connection);
    void addNetClient(NetConnection& connection);

    Core& m_core;
    Slot m_chat;
    Slot m_publishVideo;
    Slot m_video;
    Slot m_peerToPeer;
    /// Kept for the life of the client: the room knows us by the peer id of our first connection.
    std::shared_ptr<const rtmfp::Identity> m_peerIdentity;
};

} // namespace parlobox
