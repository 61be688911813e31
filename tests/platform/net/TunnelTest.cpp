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

    application.peers[0]->call("hear", application.connectArgs);
    ASSERT_TRUE(waitUntil([&] { return !heard.empty(); }));
    EXPECT_TRUE(heard == large);

    EXPECT_EQ(paths.takeFirst(), "/open/1");
    for (int sequence = 0; sequence < paths.size(); ++sequence)
        EXPECT_EQ(paths[sequence].section('/', 3), QString::number(sequence));
}

TEST_F(Tunnel, ARejectionIsFetchedBeforeTheSessionEnds) {
    connection.connect(tunnelUrl(), {"locked"});

    ASSERT_TRUE(log.await(CONNECT_CLOSED));
    EXPECT_THAT(log.codes, ElementsAre(CONNECT_REJECTED, CONNECT_CLOSED));
}

TEST_F(Tunnel, EitherSideMayCloseAfterALastMessage) {
    int farewells = 0;
    application.addMethod("bye", [&](devserver::Peer&, const List&) { return ++farewells; });
    join(tunnelUrl()).call("bye");
    connections.clear();
    ASSERT_TRUE(waitUntil([&] { return application.peers.isEmpty(); }));
    EXPECT_EQ(farewells, 1);

    connection.addMethod("bye", [&](const List&) { return ++farewells; });
    connection.connect(tunnelUrl());
    ASSERT_TRUE(log.await(CONNECT_SUCCESS));
    application.peers[0]->call("bye");
    application.peers[0]->close();
    ASSERT_TRUE(log.await(CONNECT_CLOSED));
    EXPECT_EQ(farewells, 2);
}

TEST_F(Tunnel, AWebServerThatIsNoTunnelFailsTheConnect) {
    http.route("/open/*", [](const devserver::Request&) { return devserver::Response::text("../../admin?x=<html>"); });
    http.route("/send/*", [](const devserver::Request&) {
        ADD_FAILURE() << "the page was taken for a session id";
        return devserver::Response();
    });

    connection.connect(tunnelUrl());

    EXPECT_TRUE(log.await(CONNECT_FAILED));
}

TEST_F(Tunnel, TheServerForgetsAClientThatStopsPolling) {
    const QString idle = "/idle/" + server.tunnel("/open/1", {})->trimmed() + "/0";
    clock.advance(30s);
    EXPECT_TRUE(server.tunnel(idle, {}));

    clock.advance(60s);

    EXPECT_FALSE(server.tunnel(idle, {}));
}

} // namespace
} // namespace parlobox
