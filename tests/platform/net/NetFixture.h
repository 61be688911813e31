/*
 * Puts a media server and its clients into one test process, joined by real sockets on the
 * loopback address. The application records who connects and with what arguments, so tests can
 * look at the server's side directly as well as through a client. Tests drive both ends by waiting
 * on conditions, and use an "echo" call as a barrier between steps.
 */
#pragma once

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
    // Drops the raw pointer that onConnect stored; tests take an empty list to mean that the
    // server has seen its clients go.
    void onDisconnect(devserver::Peer& peer) override { peers.removeOne(&peer); }
    devserver::SharedObjects* sharedObjects(devserver::Peer& /*peer*/) override { return &objects; }

    QList<devserver::Peer*> peers;
    List connectArgs;
    devserver::SharedObjects objects;
};

class NetFixture : public testing::Test {
protected:
    NetFixture() {
        application.addMethod("echo", [](devserver::Peer&, const List& args) { return args; });
        server.addApplication("test", application);
        EXPECT_TRUE(server.listen());
    }

    QString rtmpUrl() const { return QString("rtmp://127.0.0.1:%1/test/room_7").arg(server.port()); }

    NetConnection& join(ObjectEncoding encoding = ObjectEncoding::Amf0) {
        NetConnection& connection = connections.emplace_back(clock, encoding);
        connection.connect(rtmpUrl());
        // EXPECT, because a fatal ASSERT needs a function that returns void.
        EXPECT_TRUE(waitUntil([&] { return connection.connected(); }));
        return connection;
    }

    /// Returns when the server has handled all that was sent, and all that it had sent by then has arrived.
    static void roundTrip(NetConnection& connection) {
        bool answered = false;
        connection.call("echo", {}, {[&](const Value&) { answered = true; }});
        ASSERT_TRUE(waitUntil([&] { return answered; }));
    }

    ManualClock clock;
    TestApplication application;
    devserver::MediaServer server{clock};
    // A list, so that references handed out by join() survive later joins. Declared last and thus
    // destroyed first, while server and clock still exist.
    std::list<NetConnection> connections;
};

} // namespace parlobox
