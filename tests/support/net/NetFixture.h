#pragma once

#include "devserver/http/HttpServer.h"
#include "devserver/media/MediaServer.h"
#include "devserver/media/SharedObjects.h"
#include "devserver/media/VideoApplication.h"
#include "platform/net/NetConnection.h"
#include "tests/support/ManualClock.h"
#include "tests/support/NetLogs.h"
#include "tests/support/Testing.h"

#include <list>

namespace parlobox {

/// Serves streams and shared objects, and rejects whoever gives "locked" as first argument.
struct TestApplication : devserver::VideoApplication {
    std::optional<QString> refusal(devserver::Peer& /*peer*/, const List& args) override {
        return argument(args, 0) == "locked" ? std::optional<QString>("error_room_locked") : std::nullopt;
    }
    void onConnect(devserver::Peer& peer, const List& args) override {
        peers.append(&peer);
        connectArgs = args;
    }
    void onDisconnect(devserver::Peer& peer) override { peers.removeOne(&peer); }
    devserver::SharedObjects* sharedObjects(devserver::Peer& /*peer*/) override { return &objects; }

    QList<devserver::Peer*> peers;
    List connectArgs;
    devserver::SharedObjects objects;
};

/// A media server with one application, reachable over RTMP and RTMPT.
class NetFixture : public testing::Test {
protected:
    NetFixture();

    QString rtmpUrl() const;
    QString tunnelUrl() const;

    /// A new connection over RTMP, already open.
    NetConnection& join(ObjectEncoding encoding = ObjectEncoding::Amf0) { return join(rtmpUrl(), encoding); }
    NetConnection& join(const QString& url, ObjectEncoding encoding = ObjectEncoding::Amf0);
    /// Returns when the server has handled all that was sent, and all that it had sent by then has arrived.
    static void roundTrip(NetConnection& connection);

    ManualClock clock;
    TestApplication application;
    devserver::MediaServer server{clock};
    devserver::HttpServer http{clock};
    std::list<NetConnection> connections;
};

} // namespace parlobox
