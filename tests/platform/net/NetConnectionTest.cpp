/*
 * Drives NetConnection over local sockets, against the fixture's server or, in Scripted, one that
 * sends the messages a test hands it. Network events are taken in while the tests wait, and time
 * limits follow a clock that the tests advance by hand. Many tests compare the exact list of
 * status codes in the log, so that a missing, repeated or misplaced report fails them.
 */
#include "platform/rtmp/Chunks.h"
#include "tests/support/net/NetFixture.h"
#include "tests/support/net/ScriptedServer.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace parlobox {
namespace {

using namespace status;
using testing::ElementsAre;

class Connection : public NetFixture {
protected:
    // A failed assertion leaves only this helper, not the test that called it.
    void open() {
        connection.connect(rtmpUrl());
        ASSERT_TRUE(log.await(CONNECT_SUCCESS));
    }

    NetConnection connection{clock};
    // Has to stay below the connection, which it is constructed from: members are initialised in
    // the order of their declaration.
    StatusLog log{connection};
};

TEST_F(Connection, CarriesArgumentsAndCallsBothWaysInBothEncodings) {
    // The 70,000 characters exceed the 65,535 that the 16-bit length of a plain AMF0 string can
    // state, so the long form is needed too.
    const List args{"老师", 7.5, nullptr, Object{{"name", "老师"}, {"list", List{true, QString(70'000, 'x')}}}};
    for (const ObjectEncoding encoding : {ObjectEncoding::Amf0, ObjectEncoding::Amf3}) {
        NetConnection& client = connections.emplace_back(clock, encoding);
        client.addMethod("last", [](const List& given) { return given.back(); });
        Value echoed;
        client.connect(rtmpUrl(), args);
        // Called without waiting for the connect to succeed, so the call has to be kept until it
        // can go out.
        client.call("echo", args, {[&](const Value& result) { echoed = result; }});
        ASSERT_TRUE(waitUntil([&] { return echoed.isList(); }));
        EXPECT_EQ(echoed, Value(args));
        EXPECT_EQ(application.connectArgs, args);
        EXPECT_EQ(application.peers.last()->instance(), "room_7");

        Value answer;
        application.peers.last()->call("last", args, {[&](const Value& result) { answer = result; }});
        ASSERT_TRUE(waitUntil([&] { return answer.isObject(); }));
        EXPECT_EQ(answer, args.back());
    }
}

TEST_F(Connection, AnUnknownMethodFailsOnlyThatCall) {
    open();
    QStringList errors;
    const Responder responder{.status = [&](const Value& info) { errors.append(info["code"].toString()); }};
    QObject::connect(&connection, &NetConnection::asyncError, [&] { errors.append("async"); });

    connection.call("nope", {}, responder);
    // Every QObject has a slot of this name. The server must not reach it: only what addMethod
    // registered may be called, so this counts as unknown like "nope".
    application.peers[0]->call("deleteLater", {}, responder);

    ASSERT_TRUE(waitUntil([&] { return errors.size() == 3; }));
    EXPECT_THAT(errors, testing::UnorderedElementsAre(CALL_FAILED, CALL_FAILED, "async"));
    roundTrip(connection);
}

TEST_F(Connection, RejectionGivesTheReasonAndThenCloses) {
    connection.connect(rtmpUrl(), {"locked"});

    ASSERT_TRUE(log.await(CONNECT_CLOSED));
    EXPECT_THAT(log.codes, ElementsAre(CONNECT_REJECTED, CONNECT_CLOSED));
    EXPECT_EQ(log.infos[0]["application"], Value("error_room_locked"));
    EXPECT_TRUE(application.peers.isEmpty());
}

TEST_F(Connection, FailsLaterForABadAddressOrAClosedPort) {
    int failures = 0;
    for (const char* url : {"", "http://127.0.0.1/test", "rtmp://127.0.0.1:1/test", "rtmpt://127.0.0.1:1/test"}) {
        connection.connect(url);
        // No failure may be reported inside connect() itself. At the second address the log still
        // holds one code here, and the await below wants the second.
        EXPECT_EQ(log.codes.size(), failures);
        ASSERT_TRUE(log.await(CONNECT_FAILED, ++failures)) << url;
    }
    EXPECT_EQ(log.codes.size(), failures);
}

TEST_F(Connection, IsReusedWithoutLeftoversOfItsLastLife) {
    open();
    connection.call("echo", {}, {[](const Value&) { ADD_FAILURE() << "answered after the close"; }});
    // Connecting again closes the open connection, which gives the first CONNECT_CLOSED. The next
    // connect replaces this one before any event is handled, so no rejection is logged, and the
    // second close() further down adds nothing.
    connection.connect(rtmpUrl(), {"locked"});
    connection.connect(rtmpUrl());
    roundTrip(connection);
    connection.close();
    connection.close();

    EXPECT_THAT(log.codes, ElementsAre(CONNECT_SUCCESS, CONNECT_CLOSED, CONNECT_SUCCESS, CONNECT_CLOSED));
    EXPECT_TRUE(waitUntil([&] { return application.peers.isEmpty(); }));
}

TEST_F(Connection, TheLastMessageBeforeACloseArrivesFromEitherSide) {
    const QString large(2'000'000, 'x');
    qsizetype heard = 0;
    application.addMethod("bye", [&](devserver::Peer&, const List& args) { return heard = args[0].toString().size(); });
    open();
    connection.call("bye", {large});
    connection.close();
    ASSERT_TRUE(waitUntil([&] { return application.peers.isEmpty(); }));
    // Back to zero, so that the second half cannot pass on what the first one heard.
    EXPECT_EQ(std::exchange(heard, 0), large.size());

    connection.addMethod("kick", [&](const List& args) { return heard = args[0].toString().size(); });
    connection.connect(rtmpUrl());
    roundTrip(connection);
    application.peers[0]->call("kick", {large});
    application.peers[0]->close();
    // The client goes on writing while the server closes, and must still take in the whole of
    // "kick" before it reports the end.
    for (int i = 0; i < 5; ++i)
        connection.call("echo");
    ASSERT_TRUE(log.await(CONNECT_CLOSED, 2));
    EXPECT_EQ(heard, large.size());
}

TEST_F(Connection, AHandlerMayCloseOrDestroyItInsideAServerCall) {
    for (const bool destroy : {false, true}) {
        NetConnection& client = join();
        int calls = 0;
        client.addMethod("leave", [&](const List&) {
            destroy ? connections.pop_back() : client.close();
            return ++calls;
        });
        application.peers[0]->call("leave", {}, {[](const Value&) {}});
        // Made before the handler has run for the first call. Once that has closed or destroyed
        // the client, this one must not reach the handler, so `calls` stays 1.
        application.peers[0]->call("leave");

        ASSERT_TRUE(waitUntil([&] { return application.peers.isEmpty(); }));
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(Connection, AQuietServerIsNotTakenForDead) {
    open();
    NetConnection& other = join();
    // Comes to 150 seconds, far past the 40 that end a silent connection in the next test. The
    // round trips of the other client keep events flowing, so probes get their answers.
    for (int i = 0; i < 30; ++i) {
        clock.advance(5s);
        roundTrip(other);
    }
    EXPECT_THAT(log.codes, ElementsAre(CONNECT_SUCCESS));
}

TEST_F(Connection, AServerThatGoesSilentIsReportedClosed) {
    open();
    // The event loop does not run, so no probe is answered.
    clock.advance(30s);
    EXPECT_TRUE(connection.connected());
    // Makes 40 seconds of silence in all. The close is logged within advance(), so nothing is
    // awaited.
    clock.advance(10s);
    EXPECT_THAT(log.codes, ElementsAre(CONNECT_SUCCESS, CONNECT_CLOSED));
}

TEST_F(Connection, AConnectThatHangsFails) {
    QTcpServer mute;
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    connection.connect(QString("rtmp://127.0.0.1:%1/test").arg(mute.serverPort()));
    // The system completes the TCP connection, but nobody answers the handshake. Time moves only
    // once the client has got that far.
    ASSERT_TRUE(waitUntil([&] { return mute.hasPendingConnections(); }));

    clock.advance(20s);

    EXPECT_THAT(log.codes, ElementsAre(CONNECT_FAILED));
}

class Scripted : public Connection {
protected:
    void SetUp() override {
        connection.connect(server.url());
        ASSERT_TRUE(server.accept());
        ASSERT_TRUE(log.await(CONNECT_SUCCESS));
    }

    // Hides the base fixture's server of the same name. join() still connects to that one, as the
    // test of the announced close needs after it has closed this one.
    ScriptedServer server;
};

TEST_F(Scripted, PingsAreAnsweredAndWindowsAcknowledged) {
    server.send(rtmp::userControl(rtmp::UserEvent::Ping, {0xCAFEF00D}));
    ASSERT_TRUE(server.hears(rtmp::MessageType::UserControl));
    // Event 7 is the ping's answer and carries the four bytes of the ping back unchanged.
    EXPECT_EQ(server.heard.back().body.toHex(), "0007cafef00d");

    server.send(rtmp::controlMessage(rtmp::MessageType::WindowSize, 10'000));
    // The body alone fills the window of 10,000 bytes, so an acknowledgement falls due.
    server.send({rtmp::MessageType::Video, 9, 0, QByteArray(10'000, 'v')});
    EXPECT_TRUE(server.hears(rtmp::MessageType::Acknowledgement));
}

TEST_F(Scripted, AnAnnouncedCloseIsReportedOnce) {
    server.send(rtmp::statusMessage(info(CONNECT_CLOSED)));
    server.close();

    ASSERT_TRUE(log.await(CONNECT_CLOSED));
    EXPECT_FALSE(connection.connected());
    // Gives a second report, from the socket's own end, the time to turn up before the codes are
    // compared.
    roundTrip(join());
    EXPECT_THAT(log.codes, ElementsAre(CONNECT_SUCCESS, CONNECT_CLOSED));
}

TEST_F(Scripted, AMalformedCommandEndsTheConnection) {
    // Read as AMF0, this is a string that claims 0xFFFF = 65,535 bytes and has one.
    server.send({.body = QByteArray::fromHex("02ffff41")});

    EXPECT_TRUE(log.await(CONNECT_CLOSED));
}

TEST_F(Connection, TheServerDropsOnlyTheClientThatSendsRubbish) {
    open();
    // The version byte and two blocks of 1536 bytes, all that a client sends in a handshake. It
    // takes the later two cases past that stage: one goes on with junk, the other with a
    // well-formed call but no connect before it.
    const QByteArray handshake = '\3' + QByteArray(3072, '\0');
    for (const QByteArray& rubbish : {QByteArray("GET / HTTP/1.1\r\n\r\n"), handshake + QByteArray(64, '\xC5'),
                                      handshake + rtmp::toChunks(rtmp::toMessage(rtmp::Command{"echo"}), 128)}) {
        QTcpSocket intruder;
        intruder.connectToHost(QHostAddress::LocalHost, server.port());
        intruder.write(rubbish);
        ASSERT_TRUE(waitUntil([&] { return intruder.error() == QAbstractSocket::RemoteHostClosedError; }));
    }
    roundTrip(connection);
}

} // namespace
} // namespace parlobox
