/*
 * Checks the key agreement, the packet cipher and the chunk codecs against recorded RTMFP traffic,
 * byte for byte in both directions. The fixture loads the JSON capture that the test parameter
 * names, before the test body runs. Session tests rebuild the initiator's keys from the recorded
 * private key and the startup packets, then open and seal the datagrams in recorded order. The
 * introduction test follows a hello through a redirect to the certificate of the peer that it
 * asked for.
 */
#include "platform/rtmfp/FlowChunks.h"
#include "platform/rtmfp/KeyExchange.h"
#include "platform/rtmfp/StartupChunks.h"
#include "tests/support/Testing.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

// Captures of an independent implementation. Our two ends share their code, so only these show that it is right.

namespace parlobox::rtmfp {
namespace {

QByteArray hex(const QJsonValue& value) {
    return QByteArray::fromHex(value.toString().toLatin1());
}

/// Also checks that we would write the chunk the same way.
template <typename T>
T parsed(const Chunk& chunk) {
    const T value = T::parse(chunk.payload).value();
    EXPECT_EQ(value.encode().payload, chunk.payload);
    EXPECT_EQ(value.encode().type, chunk.type);
    return value;
}

Chunk startupChunk(const QJsonValue& packet) {
    return PacketCipher::forStartup().open(hex(packet["datagram"])).value().chunks.at(0);
}

// ASSERT_EQ returns from this helper only, so after a wrong chunk count the caller still goes on
// to its own checks. The count has to come first, because the loop indexes both lists by the
// expected size.
void expectChunks(const Packet& packet, const QJsonArray& expected) {
    ASSERT_EQ(std::ssize(packet.chunks), expected.size());
    std::optional<UserData> fragment;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const Chunk& chunk = packet.chunks[i];
        // The capture writes the type as hexadecimal text, so "10" stands for 16.
        EXPECT_EQ(static_cast<int>(chunk.type), expected[i]["type"].toString().toInt(nullptr, 16));
        if (chunk.type == ChunkType::UserData || chunk.type == ChunkType::NextUserData) {
            // A NextUserData chunk is read against the fragment before it, so the last one is
            // carried through the loop. It starts empty with each packet, as a fragment never
            // leans on another packet.
            fragment = UserData::parse(chunk, fragment);
            EXPECT_EQ(fragment.value().data, hex(expected[i]["userData"]));
            EXPECT_EQ(fragment->encode(chunk.type == ChunkType::NextUserData), chunk);
        } else if (chunk.type == ChunkType::RangeAck) {
            const Ack ack = Ack::parse(chunk).value();
            EXPECT_EQ(ack.received.cumulative(), expected[i]["cumulativeAck"].toInteger());
            EXPECT_EQ(ack.freeBlocks, expected[i]["bufferBlocksAvailable"].toInteger());
            EXPECT_EQ(ack.encode(), chunk);
        }
    }
}

class KnownAnswers : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const QString path = vectorsPath(QString("rtmfp/%1.json").arg(GetParam()));
        // A skip in SetUp also keeps the test body from running, so no test meets an empty
        // capture.
        if (!QFile::exists(path))
            GTEST_SKIP() << "PARLOBOX_VECTORS does not name a folder with the RTMFP captures";
        m_capture = QJsonDocument::fromJson(readFile(path));
    }

    const QJsonDocument& capture() const { return m_capture; }

private:
    QJsonDocument m_capture;
};

class CapturedSession : public KnownAnswers {
protected:
    QJsonValue packet(int index) const { return capture()["packets"][index]; }

    // The private key comes from the capture instead of being drawn at random, which makes the
    // result repeatable. The initiator's own component is in packet 2, the far certificate in
    // packet 1 and the far component in packet 3.
    SessionKeys initiatorKeys() const {
        const auto hello = parsed<ResponderHello>(startupChunk(packet(1)));
        const auto request = parsed<InitiatorKeying>(startupChunk(packet(2)));
        const auto answer = parsed<ResponderKeying>(startupChunk(packet(3)));
        const KeyExchange exchange(KeyPair(16, hex(capture()["dh"]["initiatorPrivate"])), request.component);
        return exchange.finish(Certificate::parse(hello.certificate).value(), answer.component).value();
    }
};

TEST_P(CapturedSession, GivesTheSameKeysAndFingerprints) {
    const QJsonValue dh = capture()["dh"];
    const KeyPair key(16, hex(dh["initiatorPrivate"]));
    EXPECT_EQ(key.publicKey(), hex(dh["initiatorPublic"]));
    EXPECT_EQ(key.sharedSecret(hex(dh["responderPublic"])), hex(dh["sharedSecret"]));

    const SessionKeys keys = initiatorKeys();
    const QJsonValue expected = capture()["initiatorKeys"];
    EXPECT_EQ(keys.sending.key, hex(expected["encryptKey"]));
    EXPECT_EQ(keys.receiving.key, hex(expected["decryptKey"]));
    EXPECT_EQ(keys.sending.hmacKey, hex(expected["hmacSendKey"]));
    EXPECT_EQ(keys.receiving.hmacKey, hex(expected["hmacRecvKey"]));

    // These two startup packets carry the certificates of the responder and the initiator, in that
    // order.
    for (const QJsonValue& chunk : {packet(1)["chunks"][0], packet(2)["chunks"][0]})
        EXPECT_EQ(Certificate::parse(hex(chunk["certificate"])).value().fingerprint, hex(chunk["fingerprint"]));
    EXPECT_EQ(parsed<InitiatorHello>(startupChunk(packet(0))).discriminator,
              serviceDiscriminator("rtmfp://127.0.0.1:1935/live"));
}

TEST_P(CapturedSession, OpensEveryDatagramAndSealsItToTheSameBytes) {
    const SessionKeys keys = initiatorKeys();
    PacketCipher initiator(keys);
    // What one end sends with, the other receives with, so the responder's keys are the
    // initiator's swapped.
    PacketCipher responder({keys.receiving, keys.sending});
    PacketCipher startup = PacketCipher::forStartup();
    const QJsonArray packets = capture()["packets"].toArray();
    // Without this, a capture with no packets would pass, since the loop below would check
    // nothing.
    ASSERT_EQ(packets.size(), 17);

    for (const QJsonValue expected : packets) {
        const bool isStartup = expected["key"] == "default";
        const bool fromInitiator = expected["from"] == "initiator";
        // Both directions of the handshake use the one startup cipher. After it, the sender and
        // the receiver are always opposite ends.
        PacketCipher& sender = isStartup ? startup : fromInitiator ? initiator : responder;
        PacketCipher& receiver = isStartup ? startup : fromInitiator ? responder : initiator;
        const QByteArray datagram = hex(expected["datagram"]);
        SCOPED_TRACE(expected["plaintext"].toString().toStdString());

        const Packet packet = receiver.open(datagram).value();
        EXPECT_EQ(sessionIdOf(datagram), expected["sessionId"].toString().toUInt(nullptr, 16));
        EXPECT_EQ(static_cast<int>(packet.mode), expected["mode"].toInt());
        expectChunks(packet, expected["chunks"].toArray());
        // Sealing the opened packet must restore the whole datagram, including whatever the chunk
        // checks above do not look at.
        EXPECT_EQ(sender.seal(sessionIdOf(datagram), packet), datagram);
    }
}

// Each name is the stem of a capture file, so the first one loads rtmfp/session-hmac.json.
INSTANTIATE_TEST_SUITE_P(Rtmfp, CapturedSession, testing::Values("session-hmac", "session-checksum"));

class CapturedIntroduction : public KnownAnswers {};

TEST_P(CapturedIntroduction, LeadsToThePeerAskedFor) {
    // This capture is a bare array of packets, without the "packets" object key that the session
    // captures have.
    const auto hello = parsed<InitiatorHello>(startupChunk(capture()[0]));
    const Redirect redirect = Redirect::parse(startupChunk(capture()[1]).payload).value();
    const Certificate peer = Certificate::parse(parsed<ResponderHello>(startupChunk(capture()[2])).certificate).value();

    EXPECT_EQ(redirect.tag, hello.tag);
    EXPECT_EQ(redirect.addresses.at(0).toString(), "127.0.0.1:35135");
    // The hello named the peer only by this value. Deriving it again from the certificate that
    // answered shows that the redirect led to the right one.
    EXPECT_EQ(peerDiscriminator(peer.fingerprint), hello.discriminator);
    EXPECT_TRUE(KeyExchange::initiate(Identity::forPeer(), peer));
}

INSTANTIATE_TEST_SUITE_P(Rtmfp, CapturedIntroduction, testing::Values("introduction"));

} // namespace
} // namespace parlobox::rtmfp
