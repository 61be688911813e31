/*
 * Starts a media server that is reachable directly and through an HTTP tunnel, and opens client
 * connections to it. The URLs carry the ports of the two listeners, so they are of use once the
 * constructor has run.
 */
#include "tests/support/net/NetFixture.h"

namespace parlobox {

NetFixture::NetFixture() {
    using devserver::Response;
    application.addMethod("echo", [](devserver::Peer&, const List& args) { return args; });
    server.addApplication("test", application);
    http.route("/*", [this](const devserver::Request& request) {
        const auto reply = server.tunnel(request.path, request.body.toByteArray());
        return reply ? Response::bytes(*reply, "application/x-fcs") : Response::error(404);
    });
    EXPECT_TRUE(server.listen() && http.listen());
}

QString NetFixture::rtmpUrl() const {
    return QString("rtmp://127.0.0.1:%1/test/room_7").arg(server.port());
}

QString NetFixture::tunnelUrl() const {
    return QString("rtmpt://127.0.0.1:%1/test/room_7").arg(http.port());
}

NetConnection& NetFixture::join(const QString& url, ObjectEncoding encoding) {
    // A list keeps its elements in place, so references returned earlier survive further joins.
    NetConnection& connection = connections.emplace_back(clock, encoding);
    connection.connect(url);
    EXPECT_TRUE(waitUntil([&] { return connection.connected(); }));
    return connection;
}

void NetFixture::roundTrip(NetConnection& connection) {
    // Shared with the callback, which may outlive this call if the wait gives up before the answer
    // comes.
    const auto answered = std::make_shared<bool>(false);
    connection.call("echo", {}, {[answered](const Value&) { *answered = true; }});
    ASSERT_TRUE(waitUntil([&] { return *answered; }));
}

} // namespace parlobox
