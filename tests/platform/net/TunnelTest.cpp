/*
 * Runs connections through RTMPT, where messages travel in the bodies of HTTP requests and
 * responses. The tests look at the requests themselves, at messages sent just before either side
 * closes, and at servers that answer wrongly. Success and failure are read from the status codes
 * that the connection logs.
 */
#include "tests/support/ScriptedWebServer.h"
#include "tests/support/net/NetFixture.h"

namespace parlobox {
namespace {

using namespace status;
using testing::ElementsAre;

class Tunnel : public NetFixture {
protected:
    NetConnection connection{clock};
    StatusLog log{connection};
};

TEST_F(Tunnel, CarriesLargeCallsBothWaysInWellFormedRequests) {
    QStringList paths;
    // Sees each request first; returning false leaves it to be served as usual.
    http.setFilter([&](const devserver::Request& request, const devserver::Respond&) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.headers["content-type"], "application/x-fcs");
        EXPECT_GT(request.body.size(), 0);
        paths.append(request.path);
        return false;
    });
    const List large{QString(3 * 1024 * 1024, 'x')};
    List heard;
    connection.addMethod("hear", [&](const List& args) { return heard = args; });
    connection.connect(tunnelUrl(), large);
    ASSERT_TRUE(log.await(CONNECT_SUCCESS));

    // Sends back the arguments as the server received them at connect, so the comparison below
    // covers both directions.
    application.peers[0]->call("hear", application.connectArgs);
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
    // EXPECT_EQ would print both values of 3 MB on a failure.
    EXPECT_TRUE(heard == large);

    // Taken off the list so that index and sequence number agree from here on. In a path such as
    // "/send/7/0" the part after the third slash is the number, which starts at 0 and grows by one
    // with each request.
    EXPECT_EQ(paths.takeFirst(), "/open/1");
    for (int sequence = 0; sequence < paths.size(); ++sequence)
        EXPECT_EQ(paths[sequence].section('/', 3), QString::number(sequence));
}

TEST_F(Tunnel, ARejectionIsFetchedBeforeTheSessionEnds) {
    connection.connect(tunnelUrl(), {"locked"});

    // Waits for the last code expected. The server cannot push through HTTP, so the session has to
    // live on until a request has fetched the rejection.
    ASSERT_TRUE(log.await(CONNECT_CLOSED));
    EXPECT_THAT(log.codes, ElementsAre(CONNECT_REJECTED, CONNECT_CLOSED));
}

TEST_F(Tunnel, EitherSideMayCloseAfterALastMessage) {
    int farewells = 0;
    application.addMethod("bye", [&](devserver::Peer&, const List&) { return ++farewells; });
    // The connection is destroyed right after the call, with no wait, and "bye" must still reach
    // the server.
    join(tunnelUrl()).call("bye");
    connections.clear();
    // Once the peer is gone nothing more can come from it, so the count is final. The empty list
    // also makes peers[0] below the new client.
    ASSERT_TRUE(waitUntil([&] { return application.peers.isEmpty(); }));
    EXPECT_EQ(farewells, 1);

    connection.addMethod("bye", [&](const List&) { return ++farewells; });
    connection.connect(tunnelUrl());
    ASSERT_TRUE(log.await(CONNECT_SUCCESS));
    application.peers[0]->call("bye");
    // Closes straight after the call; the client has to run "bye" before it reports the end.
    application.peers[0]->close();
    ASSERT_TRUE(log.await(CONNECT_CLOSED));
    EXPECT_EQ(farewells, 2);
}

TEST_F(Tunnel, AWebServerThatIsNoTunnelFailsTheConnect) {
    http.route("/open/*", [](const devserver::Request&) { return devserver::Response::text("../../admin?x=<html>"); });
    // An id taken from that page would become part of the path of later requests, and so end up
    // here.
    http.route("/send/*", [](const devserver::Request&) {
        ADD_FAILURE() << "the page was taken for a session id";
        return devserver::Response();
    });

    connection.connect(tunnelUrl());

    EXPECT_TRUE(log.await(CONNECT_FAILED));
}

// What a misconfigured or hostile web server may answer in place of a tunnel, at its opening or once it is open.
TEST_F(Tunnel, EveryRefusalFailsTheConnectWhichCanBeMadeAgain) {
    const QByteArray opened = ScriptedWebServer::reply(200, "7\n");
    // Each case has the answer to "/open/1" and the answer to every other path; an empty one
    // stands for no answer. The short opening promises 40 bytes and brings "12", which would pass
    // for an id if its length were not checked. "Forbidden" may be taken for an id, so that case
    // needs the 404 that follows.
    const std::tuple<const char*, QByteArray, QByteArray> cases[] = {
        {"403 on the opening", ScriptedWebServer::reply(403, "Forbidden"), {}},
        {"404 on the opening", ScriptedWebServer::reply(404), {}},
        {"500 on the opening", ScriptedWebServer::reply(500, "<h1>Oops</h1>"), {}},
        {"an empty opening", ScriptedWebServer::reply(200), {}},
        {"an id that is a page", ScriptedWebServer::reply(200, "<html>Forbidden</html>"), {}},
        {"a word for an id, then 404", ScriptedWebServer::reply(200, "Forbidden"), ScriptedWebServer::reply(404)},
        {"an opening cut short", "HTTP/1.1 200 OK\r\nContent-Length: 40\r\n\r\n12", {}},
        {"no answer", {}, {}},
        {"no HTTP", "SSH-2.0-OpenSSH_9.6\r\n", {}},
        {"403 once open", opened, ScriptedWebServer::reply(403, "Forbidden")},
        {"500 once open", opened, ScriptedWebServer::reply(500)},
        {"a poll cut short", opened, "HTTP/1.1 200 OK\r\nContent-Length: 4096\r\n\r\n\x01"},
    };
    for (const auto& [what, opening, later] : cases) {
        SCOPED_TRACE(what);
        ScriptedWebServer refusing([&](const QString& path) { return path == u"/open/1" ? opening : later; });
        const QString url = QString("rtmpt://127.0.0.1:%1/test/room_7").arg(refusing.port());
        NetConnection refused(clock);
        StatusLog refusedLog(refused);

        refused.connect(url);
        ASSERT_TRUE(refusedLog.await(CONNECT_FAILED));
        // The same object tries again, and the 2 waits for a second failure, since the first is
        // still in the log.
        refused.connect(url);
        ASSERT_TRUE(refusedLog.await(CONNECT_FAILED, 2));

        EXPECT_THAT(refusedLog.codes, ElementsAre(CONNECT_FAILED, CONNECT_FAILED));
        // Nothing left from two failures may hinder a connect to a working tunnel.
        refused.connect(tunnelUrl());
        EXPECT_TRUE(refusedLog.await(CONNECT_SUCCESS));
    }
}

TEST_F(Tunnel, TheServerForgetsAClientThatStopsPolling) {
    // Speaks to the tunnel without a client, since a NetConnection would go on polling. The id
    // comes with a line end, which must not get into the path.
    const QString idle = "/idle/" + server.tunnel("/open/1", {})->trimmed() + "/0";
    clock.advance(30s);
    EXPECT_TRUE(server.tunnel(idle, {}));

    // A silence of 30 seconds was survived above; one of 60 is not.
    clock.advance(60s);

    EXPECT_FALSE(server.tunnel(idle, {}));
}

} // namespace
} // namespace parlobox
