#include "Network.h"
#include "platform/rtmfp/KeyExchange.h"
#include "platform/rtmfp/Link.h"

#include <QFile>

// Chunks that other programs sent and checked, read field by field from loopback captures. Where one of them insists
// on a layout that the standard leaves to the sender, we write that layout; these tests hold our chunks against the
// captured ones, and against the checks that those programs make.

namespace parlobox::rtmfp {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

constexpr quint64 STATIC_KEY = 0x1d;
const QByteArray NEITHER_HMAC_NOR_NUMBERS = QByteArray::fromHex("031a0000021e00");

struct Capture {
    Chunk chunk;
    /// The session packet that carried it, and the key that opens that packet.
    QByteArray datagram;
    QByteArray key;
};

QByteArray hexAfter(const QByteArray& line) {
    return QByteArray::fromHex(line.mid(line.lastIndexOf(':') + 1).trimmed());
}

Capture captured(const char* name) {
    QByteArray hex;
    Capture capture;
    for (const QByteArray& line : readFile(vectorsPath(QString("rtmfp-field/%1.hex").arg(name))).split('\n')) {
        if (line.startsWith("# datagram"))
            capture.datagram = hexAfter(line);
        else if (line.startsWith("# AES"))
            capture.key = hexAfter(line);
        else if (!line.startsWith('#'))
            hex += line.trimmed();
    }
    Reader in(QByteArray::fromHex(hex));
    const auto type = static_cast<ChunkType>(in.u8());
    capture.chunk = {type, in.bytes(in.u16())};
    EXPECT_TRUE(in.ok() && in.remaining() == 0) << name;
    return capture;
}

Chunk chunkOf(const char* name) {
    return captured(name).chunk;
}

/// One static key in group 2, as the peers that know only that group carry it.
QByteArray groupTwoCertificate(const KeyPair& key) {
    return Writer().option(STATIC_KEY, Writer().vlu(2).bytes(key.publicKey()).data()).data();
}

/// The checks that librtmfp makes of a service's answer to its keying.
void expectServiceAnswerThatLibrtmfpTakes(const ResponderKeying& answer) {
    EXPECT_GE(answer.component.size(), 138);
    EXPECT_TRUE(answer.component.startsWith(NEITHER_HMAC_NOR_NUMBERS));
    EXPECT_EQ(answer.encode().payload.back(), 'X');
}

/// And of a peer's answer, which has no key of its own since the peer's certificate holds it.
void expectPeerAnswerThatLibrtmfpTakes(const ResponderKeying& answer) {
    EXPECT_THAT(answer.component, SizeIs(73));
    EXPECT_TRUE(answer.component.startsWith(NEITHER_HMAC_NOR_NUMBERS + QByteArray::fromHex("410e")));
    EXPECT_EQ(answer.encode().payload.back(), 'X');
}

/// The checks that librtmfp makes, as a publisher, of a player's keying.
void expectPlayerKeyingThatLibrtmfpTakes(const InitiatorKeying& keying) {
    EXPECT_THAT(keying.cookie, SizeIs(64));
    Reader certificate(keying.certificate);
    const quint64 firstOption = certificate.vlu();
    EXPECT_EQ(certificate.bytes(2), QByteArray::fromHex("1d02"));
    // It hashes the first option alone for the peer id, so that must be the whole certificate.
    EXPECT_EQ(firstOption + 2, keying.certificate.size());
    EXPECT_THAT(keying.component, SizeIs(76));
    EXPECT_EQ(keying.encode().payload.back(), 'X');
}

/// `bytes` with `replacement` written over it at `at`: captured chunks differ from ours in keys, ids and salt.
QByteArray overwritten(QByteArray bytes, qsizetype at, const QByteArray& replacement) {
    return bytes.replace(at, replacement.size(), replacement);
}

class FieldLayouts : public Network {
protected:
    static constexpr qsizetype SESSION_ID_SIZE = 4;

    void SetUp() override {
        if (!QFile::exists(vectorsPath("rtmfp-field/README.md")))
            GTEST_SKIP() << "PARLOBOX_VECTORS does not name a folder with the RTMFP field captures";
    }

    void inject(const Node& node, const Chunk& chunk, quint32 sessionId = 0) {
        sent.clear();
        deliver({PacketCipher::forStartup().seal(sessionId, {.timestamp = 1, .chunks = {chunk}}), FAR, node.address});
        run(100ms);
    }

    void injectSession(const Node& node, PacketCipher& cipher, quint32 sessionId, const Chunk& chunk) {
        sent.clear();
        deliver(
            {cipher.seal(sessionId, {.mode = Mode::Initiator, .timestamp = 2, .chunks = {chunk}}), FAR, node.address});
        run(100ms);
    }

    /// The handshake chunks of one type that went to the far end.
    template <typename T>
    std::vector<T> startupTo(ChunkType type) const {
        std::vector<T> chunks;
        for (const Datagram& datagram : sent) {
            const auto packet = datagram.to == FAR ? PacketCipher::forStartup().open(datagram.bytes) : std::nullopt;
            if (packet && packet->chunks.at(0).type == type)
                chunks.push_back(T::parse(packet->chunks.at(0).payload).value());
        }
        return chunks;
    }

    /// The first fragments of flows that went to the far end in the session that `cipher` opens.
    std::vector<UserData> flowsTo(PacketCipher& cipher) const {
        std::vector<UserData> fragments;
        for (const Datagram& datagram : sent) {
            const auto packet = datagram.to == FAR ? cipher.open(datagram.bytes) : std::nullopt;
            for (const Chunk& chunk : packet ? packet->chunks : std::vector<Chunk>()) {
                if (chunk.type == ChunkType::UserData && !UserData::parse(chunk, {}).value().options.empty())
                    fragments.push_back(*UserData::parse(chunk, {}));
            }
        }
        return fragments;
    }

    /// Equal to the captured chunk but for the flow id, which each program counts in its own way.
    static void expectSameFragment(UserData fragment, const Chunk& expected) {
        fragment.flowId = UserData::parse(expected, {}).value().flowId;
        EXPECT_EQ(fragment.encode(false), expected);
    }

    const Address FAR{QHostAddress("192.0.2.200"), 41637};
};

TEST_F(FieldLayouts, EveryCapturedHandshakeChunkIsReadAndWouldBeWrittenTheSameWay) {
    const auto same = [](const char* name, auto parse) {
        const Chunk chunk = chunkOf(name);
        const auto parsed = parse(chunk.payload);
        ASSERT_TRUE(parsed) << name;
        EXPECT_EQ(parsed->encode(), chunk) << name;
    };
    for (const char* name : {"a1-ihello", "m1-ihello", "p1-ihello"})
        same(name, InitiatorHello::parse);
    for (const char* name : {"a2-rhello", "m2-rhello", "p3-rhello", "b1-rhello", "r1-rhello"})
        same(name, ResponderHello::parse);
    for (const char* name : {"a3-iikeying", "m3-iikeying", "p4-iikeying", "b2-iikeying", "r2-iikeying"})
        same(name, InitiatorKeying::parse);
    for (const char* name : {"a4-rikeying", "m4-rikeying", "p5-rikeying", "b3-rikeying", "r3-rikeying"})
        same(name, ResponderKeying::parse);

    const Redirect redirect = Redirect::parse(chunkOf("p2-redirect").payload).value();
    EXPECT_EQ(redirect.encode(), chunkOf("p2-redirect"));
    EXPECT_EQ(redirect.addresses.at(0).toString(), "127.0.0.1:41637");
    EXPECT_EQ(redirect.addresses.at(2).toString(), "[fd00::2]:53865");

    // A player asks for a publisher in the one layout that the publisher takes.
    const Certificate publisher =
        Certificate::parse(ResponderHello::parse(chunkOf("p3-rhello").payload)->certificate).value();
    EXPECT_EQ(publisher.fingerprint.toHex(), "16738f4f3bd03a0480ed0a2460fc58e4f78bd243f5aac9514ef32c66887d4cce");
    const InitiatorHello hello = InitiatorHello::parse(chunkOf("p1-ihello").payload).value();
    EXPECT_EQ(InitiatorHello({peerDiscriminator(publisher.fingerprint), hello.tag}).encode(), chunkOf("p1-ihello"));
    EXPECT_TRUE(publisher.isSelectedBy(hello.discriminator));
}

TEST_F(FieldLayouts, TheServiceAnswersALibrtmfpClientInTheLayoutThatItChecks) {
    Node& service = add(Identity::forService());
    inject(service, chunkOf("m1-ihello"));
    const std::vector hellos = startupTo<ResponderHello>(ChunkType::ResponderHello);
    ASSERT_THAT(hellos, SizeIs(1));
    const ResponderHello theirs = ResponderHello::parse(chunkOf("m2-rhello").payload).value();
    EXPECT_EQ(hellos[0].tag, theirs.tag);
    EXPECT_THAT(hellos[0].cookie, SizeIs(theirs.cookie.size()));
    EXPECT_THAT(hellos[0].certificate, SizeIs(theirs.certificate.size()));

    const KeyPair clientKey(2);
    InitiatorKeying request = InitiatorKeying::parse(chunkOf("m3-iikeying").payload).value();
    ASSERT_EQ(groupTwoCertificate(clientKey).left(4), request.certificate.left(4));
    request.cookie = hellos[0].cookie;
    request.certificate = groupTwoCertificate(clientKey);
    inject(service, request.encode());
    const std::vector answers = startupTo<ResponderKeying>(ChunkType::ResponderKeying);
    ASSERT_THAT(answers, SizeIs(1));
    expectServiceAnswerThatLibrtmfpTakes(answers[0]);
    // As MonaServer2 answers, but for the session id and the key.
    const QByteArray monaAnswer = chunkOf("m4-rikeying").payload;
    const QByteArray key = answers[0].component.mid(11);
    EXPECT_EQ(answers[0].encode().payload, overwritten(overwritten(monaAnswer, 0, answers[0].encode().payload.left(4)),
                                                       SESSION_ID_SIZE + 2 + 11, key));

    const SessionKeys keys = KeyExchange(clientKey, request.component)
                                 .finish(Certificate::parse(hellos[0].certificate).value(), answers[0].component)
                                 .value();
    EXPECT_EQ(keys.sending.hmacSize, 0);
    EXPECT_FALSE(keys.receiving.numbered);
    PacketCipher client(keys);
    injectSession(service, client, answers[0].sessionId, chunkOf("c4-userdata"));
    ASSERT_THAT(service.flows, SizeIs(1));
    EXPECT_EQ(service.flows[0]->metadata(), QByteArray::fromHex("54430400"));
    EXPECT_THAT(service.messages, ElementsAre(UserData::parse(chunkOf("c4-userdata"), {})->data));
}

class PublisherToLibrtmfp : public FieldLayouts, public testing::WithParamInterface<std::vector<quint64>> {};

TEST_P(PublisherToLibrtmfp, APublisherLetsALibrtmfpPlayerIn) {
    Node& publisher = add(Identity::forPeer(GetParam()));
    const Certificate& certificate = publisher.endpoint->certificate();
    inject(publisher, InitiatorHello{peerDiscriminator(certificate.fingerprint), secureRandom(16)}.encode());
    const std::vector hellos = startupTo<ResponderHello>(ChunkType::ResponderHello);
    ASSERT_THAT(hellos, SizeIs(1));
    EXPECT_THAT(hellos[0].cookie, SizeIs(64));
    EXPECT_EQ(hellos[0].certificate.left(4), QByteArray::fromHex("81021d02"));

    const KeyPair playerKey(2);
    InitiatorKeying request = InitiatorKeying::parse(chunkOf("b2-iikeying").payload).value();
    request.cookie = hellos[0].cookie;
    request.certificate = groupTwoCertificate(playerKey);
    inject(publisher, request.encode());
    const std::vector answers = startupTo<ResponderKeying>(ChunkType::ResponderKeying);
    ASSERT_THAT(answers, SizeIs(1));
    expectPeerAnswerThatLibrtmfpTakes(answers[0]);
    const QByteArray theirs = chunkOf("p5-rikeying").payload;
    const QByteArray salt = answers[0].component.right(64);
    EXPECT_EQ(answers[0].encode().payload,
              overwritten(overwritten(theirs, 0, answers[0].encode().payload.left(4)), SESSION_ID_SIZE + 1 + 9, salt));

    const SessionKeys keys =
        KeyExchange(playerKey, request.component).finish(certificate, answers[0].component).value();
    rtmp::TransportPtr link;
    publisher.endpoint->onSession = [&](const SessionPtr& session) {
        session->onFlow = [&, weak = std::weak_ptr(session)](const auto& control) {
            link = Link::accept(clock, weak.lock(), control);
        };
    };
    PacketCipher player(keys);
    injectSession(publisher, player, answers[0].sessionId, chunkOf("c1-userdata"));
    ASSERT_TRUE(link);

    // StreamBegin, on a return flow that librtmfp takes for the stream that it plays.
    link->send({rtmp::MessageType::UserControl, Link::DIRECT_STREAM, 0, QByteArray::fromHex("0000001e8481")});
    run(100ms);
    const std::vector fragments = flowsTo(player);
    ASSERT_THAT(fragments, SizeIs(1));
    expectSameFragment(fragments[0], chunkOf("c2-userdata"));
}

INSTANTIATE_TEST_SUITE_P(Rtmfp, PublisherToLibrtmfp,
                         testing::Values(std::vector<quint64>{2}, std::vector<quint64>{2, 14}));

TEST_F(FieldLayouts, APlayerWithTheGroupTwoIdentityCallsALibrtmfpPublisherAsItChecks) {
    Node& player = add(Identity::forPeer({2}));
    const KeyPair publisherKey(2);
    const Certificate publisher = Certificate::parse(groupTwoCertificate(publisherKey)).value();
    std::vector<SessionPtr> outcomes;
    player.endpoint->connect(peerDiscriminator(publisher.fingerprint), {FAR}, PATIENCE,
                             [&](const SessionPtr& session) { outcomes.push_back(session); });
    run(100ms);
    const std::vector hellos = startupTo<InitiatorHello>(ChunkType::InitiatorHello);
    ASSERT_FALSE(hellos.empty());
    EXPECT_EQ(hellos[0].encode().payload.left(3), chunkOf("p1-ihello").payload.left(3));

    inject(player,
           ResponderHello{hellos[0].tag, ResponderHello::parse(chunkOf("p3-rhello").payload)->cookie, publisher.bytes}
               .encode());
    const std::vector requests = startupTo<InitiatorKeying>(ChunkType::InitiatorKeying);
    ASSERT_THAT(requests, SizeIs(1));
    expectPlayerKeyingThatLibrtmfpTakes(requests[0]);
    const QByteArray ourEarlierKeying = InitiatorKeying::parse(chunkOf("r2-iikeying").payload)->component;
    EXPECT_EQ(requests[0].component, overwritten(ourEarlierKeying, 3 + 2, requests[0].component.mid(5, 64)));

    const ResponderKeying answer = ResponderKeying::parse(chunkOf("p5-rikeying").payload).value();
    inject(player, answer.encode(), requests[0].sessionId);
    ASSERT_THAT(outcomes, SizeIs(1));
    ASSERT_TRUE(outcomes[0]);
    const SessionKeys keys = KeyExchange(publisherKey, answer.component)
                                 .finish(Certificate::parse(requests[0].certificate).value(), requests[0].component)
                                 .value();

    // The player's first words: the same bytes as those of a librtmfp player.
    Link link(clock, Link::DIRECT_STREAM);
    link.open(outcomes[0]);
    sent.clear();
    link.send({rtmp::MessageType::Command, 0, 0, UserData::parse(chunkOf("c1-userdata"), {})->data.mid(5)});
    run(100ms);
    PacketCipher publisherSide(keys);
    const std::vector fragments = flowsTo(publisherSide);
    ASSERT_THAT(fragments, SizeIs(1));
    expectSameFragment(fragments[0], chunkOf("c1-userdata"));
}

TEST_F(FieldLayouts, TheCapturedFlowChunksOpenWithTheirKeys) {
    for (const char* name : {"c1-userdata", "c2-userdata", "c3-userdata", "c4-userdata"}) {
        const Capture capture = captured(name);
        PacketCipher cipher({.sending = {}, .receiving = {.key = capture.key}});
        const auto packet = cipher.open(capture.datagram);
        ASSERT_TRUE(packet) << name;
        EXPECT_EQ(packet->chunks.at(0), capture.chunk) << name;
    }
}

} // namespace
} // namespace parlobox::rtmfp
