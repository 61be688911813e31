/*
 * Plays the handshake of a captured client against the rendezvous service over real UDP sockets
 * and ends with the reply to its connect command. The steps depend on each other: the answer to
 * the hello gives the cookie that the keying must return, and the answer to the keying gives the
 * session's ID and the last part of its keys. Without the field captures the test is skipped.
 */
#include "devserver/rendezvous/Rendezvous.h"
#include "platform/rtmfp/FlowChunks.h"
#include "platform/rtmfp/KeyExchange.h"
#include "platform/rtmfp/StartupChunks.h"
#include "platform/rtmp/Messages.h"
#include "platform/rtmp/StatusCodes.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Testing.h"
#include "tests/support/rtmfp/FieldCaptures.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

// librtmfp's client as captured, with a key of our own: its hello, its keying and its connect.

namespace parlobox::rtmfp {
namespace {

class LibrtmfpClient : public testing::Test {
protected:
    void SetUp() override {
        if (!haveFieldCaptures())
            GTEST_SKIP() << "PARLOBOX_VECTORS does not name a folder with the RTMFP field captures";
        ASSERT_TRUE(service.listen());
        ASSERT_TRUE(socket.bind(QHostAddress::LocalHost));
    }

    void send(PacketCipher& cipher, quint32 sessionId, Mode mode, const Chunk& chunk) {
        socket.writeDatagram(cipher.seal(sessionId, {.mode = mode, .timestamp = 1, .chunks = {chunk}}),
                             QHostAddress::LocalHost, service.port());
    }

    /// The first chunk that comes back and satisfies `wanted`.
    std::optional<Chunk> await(PacketCipher& cipher, const std::function<bool(const Chunk&)>& wanted) {
        // Each round moves the clock 5 ms, so that the service's timers can run, and then reads
        // datagrams until a chunk fits. Packets that do not open are passed over, and datagrams
        // behind the match stay in the socket for the next call.
        std::optional<Chunk> found;
        (void)waitUntil(
            [&] {
                clock.advance(5ms);
                while (!found && socket.hasPendingDatagrams()) {
                    const auto packet = cipher.open(socket.receiveDatagram().data());
                    for (const Chunk& chunk : packet ? packet->chunks : std::vector<Chunk>()) {
                        if (!found && wanted(chunk))
                            found = chunk;
                    }
                }
                return found.has_value();
            },
            10s);
        return found;
    }

    std::optional<Chunk> await(PacketCipher& cipher, ChunkType type) {
        return await(cipher, [type](const Chunk& chunk) { return chunk.type == type; });
    }

    ManualClock clock;
    devserver::Rendezvous service{clock};
    QUdpSocket socket;
};

std::optional<rtmp::Command> commandIn(const Chunk& chunk) {
    const auto fragment = chunk.type == ChunkType::UserData ? UserData::parse(chunk, {}) : std::nullopt;
    Reader in(fragment ? fragment->data : QByteArray());
    // The fragment begins with one byte of type and four of timestamp, and the body follows. A
    // braced list is evaluated from left to right, so the three reads take the bytes in this
    // order.
    const rtmp::Message message{static_cast<rtmp::MessageType>(in.u8()), 0, in.u32(), in.rest()};
    const auto command =
        in.ok() && isCommand(message.type) ? rtmp::parseCommand(message) : rtmp::Parsed<rtmp::Command>();
    return command.value;
}

TEST_F(LibrtmfpClient, ConnectsToTheRendezvous) {
    PacketCipher startup = PacketCipher::forStartup();
    send(startup, 0, Mode::Startup, chunkOf("m1-ihello"));
    const auto helloChunk = await(startup, ChunkType::ResponderHello);
    ASSERT_TRUE(helloChunk);
    const ResponderHello hello = ResponderHello::parse(helloChunk->payload).value();

    const KeyPair key(2);
    InitiatorKeying request = InitiatorKeying::parse(chunkOf("m3-iikeying").payload).value();
    // The captured cookie belongs to another exchange, so the one just received goes back. The
    // certificate is replaced because the session's keys are worked out with our own key pair.
    request.cookie = hello.cookie;
    request.certificate = groupTwoCertificate(key);
    send(startup, 0, Mode::Startup, request.encode());
    const auto answerChunk = await(startup, ChunkType::ResponderKeying);
    ASSERT_TRUE(answerChunk);
    const ResponderKeying answer = ResponderKeying::parse(answerChunk->payload).value();
    expectServiceAnswerThatLibrtmfpTakes(answer);

    PacketCipher session(KeyExchange(key, request.component)
                             .finish(Certificate::parse(hello.certificate).value(), answer.component)
                             .value());
    // From here on packets carry the session ID that the service chose, and the session's cipher
    // takes over from the startup one.
    send(session, answer.sessionId, Mode::Initiator, chunkOf("c4-userdata"));
    // Chunks without a command, such as acknowledgements, may come first and are passed over.
    const auto result = await(session, [](const Chunk& chunk) { return commandIn(chunk).has_value(); });
    ASSERT_TRUE(result);
    const rtmp::Command command = *commandIn(*result);
    EXPECT_EQ(command.name, "_result");
    EXPECT_EQ(command.args.at(0)["code"].toString(), status::CONNECT_SUCCESS);
}

} // namespace
} // namespace parlobox::rtmfp
