#include "Network.h"
#include "platform/net/ServerLink.h"
#include "platform/rtmfp/KeyExchange.h"
#include "platform/rtmfp/ServiceLink.h"
#include "platform/rtmp/Messages.h"
#include "platform/rtmp/StatusCodes.h"
#include "tests/support/LogLines.h"
#include "tests/support/rtmfp/FieldCaptures.h"

#include <QNetworkDatagram>
#include <QScopeGuard>
#include <QUdpSocket>

// Chunks that other programs sent and checked, read field by field from loopback captures. Where one of them insists
// on a layout that the standard leaves to the sender, we write that layout; these tests hold our chunks against the
// captured ones, and against the checks that those programs make.

namespace parlobox::rtmfp {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;

constexpr quint64 EPHEMERAL_KEY = 0x0d;
constexpr quint64 HMAC_OFFER = 0x1a;
constexpr quint64 STATIC_KEY = 0x1d;
constexpr quint64 NUMBERING_OFFER = 0x1e;

/// How MonaServer2 reads an initiator's certificate: its first option is a group-2 key, whatever the group chosen.
Certificate asMonaServerReads(const QByteArray& certificate) {
    Reader in(certificate);
    const quint64 length = in.vlu();
    in.bytes(2);
    Certificate reading{.bytes = certificate};
    reading.staticKeys.emplace(2, in.bytes(length - 2));
    // Its length is narrowed to a byte.
    reading.fingerprint = sha256(certificate.left(certificate.size() % 256));
    return reading;
}

/// The initiator's nonce as MonaServer2 reads a keying: it takes the certificate to end after its first option, and
/// so reads the option after that as the length of the nonce. Only a certificate of one option leaves it whole.
QByteArray componentAsMonaServerReads(const InitiatorKeying& keying) {
    Reader certificate(keying.certificate);
    certificate.bytes(certificate.vlu());
    Reader after(certificate.rest() + Writer().counted(keying.component).data());
    return after.counted();
}

/// Its answer: neither HMAC nor numbered packets, and a new key in group 2.
QByteArray monaServerAnswer(const KeyPair& key) {
    return Writer()
        .option(HMAC_OFFER, Writer().u8(0).vlu(0).data())
        .option(NUMBERING_OFFER, Writer().u8(0).data())
        .option(EPHEMERAL_KEY, Writer().vlu(key.group()).bytes(key.publicKey()).data())
        .data();
}

/// `bytes` with `replacement` written over it at `at`: captured chunks differ from ours in keys, ids and salt.
QByteArray overwritten(QByteArray bytes, qsizetype at, const QByteArray& replacement) {
    return bytes.replace(at, replacement.size(), replacement);
}

/// Accepts ancillary data, and offers ephemeral keys in groups 2, 5 and 14, as MonaServer2 does.
QByteArray monaServerCertificate() {
    return QByteArray::fromHex("010a") + Writer().option(0x0e, secureRandom(64)).data() +
           QByteArray::fromHex("02150202150502150e");
}

/// A librtmfp peer's keying: group 2, a salt, and an HMAC and numbered packets sent on request but not asked for.
QByteArray librtmfpKeying() {
    return QByteArray::fromHex("021d02410e") + secureRandom(64) + QByteArray::fromHex("031a020a021e02");
}

class FieldLayouts : public Network {
protected:
    static constexpr qsizetype SESSION_ID_SIZE = 4;

    void SetUp() override {
        if (!haveFieldCaptures())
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

    /// Sends a captured keying with `cookie` and a certificate for `key`: the request, and the answers to it.
    std::pair<InitiatorKeying, std::vector<ResponderKeying>> keyAs(const Node& node, const char* capture,
                                                                   const QByteArray& cookie, const KeyPair& key) {
        InitiatorKeying request = InitiatorKeying::parse(chunkOf(capture).payload).value();
        request.cookie = cookie;
        request.certificate = groupTwoCertificate(key);
        inject(node, request.encode());
        return {request, startupTo<ResponderKeying>(ChunkType::ResponderKeying)};
    }

    /// Equal to a captured answer but for the session id and the `size` bytes of key or salt at `at`.
    static void expectAsCaptured(const ResponderKeying& answer, const char* capture, qsizetype at, qsizetype size) {
        const QByteArray ours = answer.encode().payload;
        const QByteArray theirs = chunkOf(capture).payload;
        EXPECT_EQ(ours, overwritten(overwritten(theirs, 0, ours.left(SESSION_ID_SIZE)), at, ours.mid(at, size)));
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
    ASSERT_EQ(groupTwoCertificate(clientKey).left(4),
              InitiatorKeying::parse(chunkOf("m3-iikeying").payload)->certificate.left(4));
    const auto [request, answers] = keyAs(service, "m3-iikeying", hellos[0].cookie, clientKey);
    ASSERT_THAT(answers, SizeIs(1));
    expectServiceAnswerThatLibrtmfpTakes(answers[0]);
    // As MonaServer2 answers, but for the key.
    expectAsCaptured(answers[0], "m4-rikeying", SESSION_ID_SIZE + 2 + 11, 128);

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
    const auto [request, answers] = keyAs(publisher, "b2-iikeying", hellos[0].cookie, playerKey);
    ASSERT_THAT(answers, SizeIs(1));
    expectPeerAnswerThatLibrtmfpTakes(answers[0]);
    // As a librtmfp publisher answers, but for the salt.
    expectAsCaptured(answers[0], "p5-rikeying", SESSION_ID_SIZE + 1 + 9, 64);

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

    // It takes the publisher's first answer, on a return flow with the publisher's metadata.
    std::vector<rtmp::Message> received;
    QObject::connect(&link, &rtmp::Transport::received, [&](const auto& message) { received.push_back(message); });
    UserData streamBegin = UserData::parse(chunkOf("c2-userdata"), {}).value();
    ASSERT_EQ(streamBegin.options.at(1).type, UserData::RETURN_FLOW_OPTION);
    streamBegin.options[1].value = Writer().vlu(fragments[0].flowId).data();
    deliver({publisherSide.seal(outcomes[0]->nearId(),
                                {.mode = Mode::Responder, .timestamp = 3, .chunks = {streamBegin.encode(false)}}),
             FAR, player.address});
    run(100ms);
    EXPECT_THAT(received, ElementsAre(rtmp::Message{rtmp::MessageType::UserControl, Link::DIRECT_STREAM, 0,
                                                    QByteArray::fromHex("0000001e8481")}));
}

TEST_F(FieldLayouts, AnAnswerInAnotherGroupIsTakenWhereBothCertificatesListIt) {
    const Certificate monaServer =
        Certificate::parse(ResponderHello::parse(chunkOf("a2-rhello").payload)->certificate).value();
    const Identity self = Identity::forPeer();
    const KeyExchange exchange = KeyExchange::initiate(self, monaServer).value();
    const QByteArray capturedKeying = InitiatorKeying::parse(chunkOf("a3-iikeying").payload)->component;
    EXPECT_EQ(exchange.component(), overwritten(capturedKeying, 3 + 2, exchange.component().mid(5, 64)));

    // The captured answer, with a key whose secret we know.
    const KeyPair serviceKey(2);
    const QByteArray capturedAnswer = ResponderKeying::parse(chunkOf("a4-rikeying").payload)->component;
    const QByteArray answer = overwritten(capturedAnswer, 11, serviceKey.publicKey());
    ASSERT_EQ(answer, monaServerAnswer(serviceKey));
    const auto keys = exchange.finish(monaServer, answer);
    ASSERT_TRUE(keys);
    const SessionKeys theirs =
        KeyExchange(serviceKey, answer).finish(asMonaServerReads(self.certificate.bytes), exchange.component()).value();
    EXPECT_EQ(keys->sending.key, theirs.receiving.key);
    EXPECT_EQ(keys->receiving.key, theirs.sending.key);
    EXPECT_EQ(keys->sending.hmacSize, 0);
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

// The layouts that librtmfp checks, and the answers in another group, with bytes of our own: the captures are not
// always at hand.

TEST(RtmfpLayouts, LibrtmfpGetsAnswersInTheLayoutThatItChecks) {
    const KeyPair librtmfpKey(2);
    const Certificate librtmfp = Certificate::parse(groupTwoCertificate(librtmfpKey)).value();
    const QByteArray keying = librtmfpKeying();
    const struct {
        const char* responder;
        Identity identity;
        void (*expectTaken)(const ResponderKeying&);
    } responders[] = {
        {"a publisher with the group-2 identity", Identity::forPeer({2}), expectPeerAnswerThatLibrtmfpTakes},
        {"a publisher with the usual identity", Identity::forPeer(), expectPeerAnswerThatLibrtmfpTakes},
        {"the service", Identity::forService(), expectServiceAnswerThatLibrtmfpTakes},
    };
    for (const auto& [responder, identity, expectTaken] : responders) {
        SCOPED_TRACE(responder);
        const KeyExchange exchange = KeyExchange::respond(identity, keying).value();
        expectTaken({7, exchange.component()});
        const SessionKeys ours = exchange.finish(librtmfp, keying).value();
        const SessionKeys theirs =
            KeyExchange(librtmfpKey, keying).finish(identity.certificate, exchange.component()).value();
        EXPECT_EQ(ours.sending.key, theirs.receiving.key);
        EXPECT_EQ(ours.sending.hmacSize, 0);
        EXPECT_EQ(theirs.sending.hmacSize, 0);
    }

    // A player with the group-2 identity keys with a librtmfp publisher as the publisher checks.
    const Identity player = Identity::forPeer({2});
    const KeyExchange exchange = KeyExchange::initiate(player, librtmfp).value();
    expectPlayerKeyingThatLibrtmfpTakes({7, secureRandom(64), player.certificate.bytes, exchange.component()});
}

TEST(RtmfpLayouts, AServicesAnswerInAnotherGroupIsTakenOnlyWhereBothCertificatesListIt) {
    const Identity self = Identity::forPeer();
    const Certificate monaServer = Certificate::parse(monaServerCertificate()).value();
    const KeyExchange exchange = KeyExchange::initiate(self, monaServer).value();
    const KeyPair serviceKey(2);
    const auto keys = exchange.finish(monaServer, monaServerAnswer(serviceKey));
    ASSERT_TRUE(keys);
    const SessionKeys theirs = KeyExchange(serviceKey, monaServerAnswer(serviceKey))
                                   .finish(asMonaServerReads(self.certificate.bytes), exchange.component())
                                   .value();
    EXPECT_EQ(keys->sending.key, theirs.receiving.key);

    const QByteArray onlyFourteen = Writer().option(0x0a).option(0x15, Writer().vlu(14).data()).data();
    const struct {
        const char* what;
        Certificate service;
        QByteArray answer;
    } refused[] = {
        {"a group that our certificate does not list", monaServer, monaServerAnswer(KeyPair(5))},
        {"a group that the service's certificate does not list", Certificate::parse(onlyFourteen).value(),
         monaServerAnswer(serviceKey)},
    };
    for (const auto& [what, service, wrongAnswer] : refused)
        EXPECT_FALSE(exchange.finish(service, wrongAnswer)) << what;
}

TEST(RtmfpLayouts, APeerWithStaticKeysIsNeverMovedToAnotherGroup) {
    // Both certificates list groups 2 and 14, and the answer names a key in group 2 that the peer's certificate does
    // not bind it to. The session stays in group 14, with the keys of the certificates.
    const Identity caller = Identity::forPeer();
    const Identity callee = Identity::forPeer();
    const KeyExchange exchange = KeyExchange::initiate(caller, callee.certificate).value();
    const QByteArray answer =
        KeyExchange::respond(callee, exchange.component()).value().component() +
        Writer().option(EPHEMERAL_KEY, Writer().vlu(2).bytes(KeyPair(2).publicKey()).data()).data();

    const SessionKeys ours = exchange.finish(callee.certificate, answer).value();
    const SessionKeys theirs =
        KeyExchange(callee.keyIn(14), answer).finish(caller.certificate, exchange.component()).value();
    EXPECT_EQ(ours.sending.key, theirs.receiving.key);
    EXPECT_EQ(ours.receiving.key, theirs.sending.key);
}

TEST(RtmfpIntegrity, AResponderKeepsAnHmacAndNumberedPacketsForAnInitiatorThatAsks) {
    const struct {
        const char* initiator;
        const char* offers;
        qsizetype hmacIn;
        bool numberedIn;
        qsizetype hmacOut;
        bool numberedOut;
        /// Whether the offers come first, as no librtmfp peer has them.
        bool leading = false;
    } cases[] = {
        {"asks for both", "031a0310021e03", 16, true, 16, true},
        {"asks for the HMAC only", "031a0310021e02", 16, true, 16, false},
        {"asks for neither, as librtmfp", "031a020a021e02", 0, false, 0, false},
        {"offers nothing", "", 0, false, 0, false},
        {"always sends both and asks for neither", "031a0410021e04", 16, true, 0, false},
        {"sends both on request but asks for neither", "031a020a021e02", 10, true, 0, false, true},
        {"sends the HMAC on request but asks for nothing", "031a020a", 10, false, 0, false, true},
    };
    const Identity responder = Identity::forPeer();
    for (const auto& [initiator, offers, hmacIn, numberedIn, hmacOut, numberedOut, leading] : cases) {
        const KeyPair key(2);
        const QByteArray keying =
            Writer().option(STATIC_KEY, Writer().vlu(2).data()).option(0x0e, secureRandom(64)).data();
        const QByteArray component =
            leading ? QByteArray::fromHex(offers) + keying : keying + QByteArray::fromHex(offers);
        const KeyExchange exchange = KeyExchange::respond(responder, component).value();
        const SessionKeys keys =
            exchange.finish(Certificate::parse(groupTwoCertificate(key)).value(), component).value();
        EXPECT_EQ(keys.receiving.hmacSize, hmacIn) << initiator;
        EXPECT_EQ(keys.receiving.numbered, numberedIn) << initiator;
        EXPECT_EQ(keys.sending.hmacSize, hmacOut) << initiator;
        EXPECT_EQ(keys.sending.numbered, numberedOut) << initiator;
        // Its own view of the session is the same.
        const SessionKeys theirs =
            KeyExchange(key, component).finish(responder.certificate, exchange.component()).value();
        EXPECT_EQ(theirs.sending.hmacSize, hmacIn) << initiator;
        EXPECT_EQ(theirs.receiving.numbered, numberedOut) << initiator;
    }
}

/// A service that keys as MonaServer2 does. It answers every keying in group 2 and computes with the first key of
/// the initiator's certificate, reads the nonce after the certificate's first option, and takes the peer id from the
/// certificate's length modulo 256 bytes. With other keys than the initiator's it drops every packet.
class MonaServerStandIn final : private SessionHost {
public:
    explicit MonaServerStandIn(Clock& clock) : m_clock(clock) {
        EXPECT_TRUE(m_socket.bind(QHostAddress::LocalHost));
        QObject::connect(&m_socket, &QUdpSocket::readyRead, [this] {
            while (m_socket.hasPendingDatagrams()) {
                const QNetworkDatagram datagram = m_socket.receiveDatagram();
                receive(datagram.data(), {datagram.senderAddress(), static_cast<quint16>(datagram.senderPort())});
            }
        });
    }

    quint16 port() const { return m_socket.localPort(); }

    /// As it computed them.
    QStringList peerIDs;
    int connects = 0;

private:
    static constexpr quint32 SESSION_ID = 7;

    void receive(const QByteArray& bytes, const Address& from) {
        if (sessionIdOf(bytes) == SESSION_ID && m_session)
            return m_session->receive(bytes, from);
        const auto packet = PacketCipher::forStartup().open(bytes);
        for (const Chunk& chunk : packet ? packet->chunks : std::vector<Chunk>()) {
            if (const auto hello = InitiatorHello::parse(chunk.payload); chunk.type == ChunkType::InitiatorHello)
                sendStartup(0, ResponderHello{hello->tag, secureRandom(64), m_certificate}.encode(), from);
            else if (chunk.type == ChunkType::InitiatorKeying)
                accept(InitiatorKeying::parse(chunk.payload).value(), from);
        }
    }

    void accept(const InitiatorKeying& keying, const Address& from) {
        if (!m_session) {
            const Certificate initiator = asMonaServerReads(keying.certificate);
            const KeyPair key(2);
            m_answer = ResponderKeying{SESSION_ID, monaServerAnswer(key)}.encode();
            const auto keys =
                KeyExchange(key, monaServerAnswer(key)).finish(initiator, componentAsMonaServerReads(keying));
            peerIDs << initiator.fingerprint.toHex();
            if (!keys)
                return sendStartup(keying.sessionId, m_answer, from);
            m_session = std::make_shared<Session>(m_clock, static_cast<SessionHost&>(*this),
                                                  Agreement{Mode::Responder, SESSION_ID, keying.sessionId, from,
                                                            Certificate::parse(keying.certificate).value(), *keys});
            m_session->onFlow = [this](const auto& control) { serve(control); };
        }
        sendStartup(keying.sessionId, m_answer, from);
    }

    void serve(const std::shared_ptr<ReceiveFlow>& control) {
        m_link = Link::accept(m_clock, m_session, control);
        QObject::connect(m_link.get(), &rtmp::Transport::received, [this](const rtmp::Message& message) {
            if (const auto command = rtmp::parseCommand(message); command && command->name == "connect") {
                ++connects;
                m_link->send(toMessage(command->result(status::info(status::CONNECT_SUCCESS))));
            }
        });
    }

    void sendStartup(quint32 sessionId, const Chunk& chunk, const Address& to) {
        send(PacketCipher::forStartup().seal(sessionId, {.timestamp = 1, .chunks = {chunk}}), to);
    }

    void send(const QByteArray& datagram, const Address& to) override {
        m_socket.writeDatagram(datagram, to.host, to.port);
    }
    void answerHello(const Session&, const InitiatorHello&, const Address&) override {}
    bool receivesLiveMediaBeside(const Session&) const override { return false; }
    void sessionProven(Session&) override {}
    void sessionEnded(Session&) override {}

    Clock& m_clock;
    QUdpSocket m_socket;
    QByteArray m_certificate = monaServerCertificate();
    Chunk m_answer;
    SessionPtr m_session;
    rtmp::TransportPtr m_link;
};

class FlashEraService : public testing::TestWithParam<std::vector<quint64>> {
protected:
    ManualClock clock;
};

TEST_P(FlashEraService, OnlyTheGroupTwoIdentityConnectsToAServiceThatAnswersInGroupTwo) {
    const LogLines capture;
    const QString& log = LogLines::text();

    MonaServerStandIn service(clock);
    ServiceLink link(clock, QUrl(QString("rtmfp://127.0.0.1:%1/live").arg(service.port())),
                     Identity::forPeer(GetParam()));
    bool connected = false;
    QObject::connect(&link, &rtmp::Transport::received, [&](const rtmp::Message& message) {
        const auto command = rtmp::parseCommand(message);
        connected = connected || (command && command->name == "_result");
    });
    link.send(toMessage(rtmp::Command{"connect", {}, 1, Object{{"app", "live"}}}));
    const bool isGroupTwoOnly = GetParam() == std::vector<quint64>{2};
    // Long enough for the connect to be sent again several times.
    const bool answered = waitUntil([&] {
        clock.advance(5ms);
        return connected || (!isGroupTwoOnly && !service.peerIDs.isEmpty() && clock.elapsed() > 5s);
    });
    ASSERT_TRUE(answered);
    ASSERT_THAT(service.peerIDs, SizeIs(1));
    if (isGroupTwoOnly) {
        // The one identity whose peer id that service and everybody else agree on.
        EXPECT_TRUE(connected);
        EXPECT_EQ(service.connects, 1);
        EXPECT_EQ(service.peerIDs[0], link.nearID());
        EXPECT_THAT(log.toStdString(), Not(HasSubstr("group")));
        EXPECT_TRUE(link.connectAdvice().isEmpty());
    } else {
        // It derives other keys from a certificate with two, so the connect is never heard, and the failure says
        // which build to try.
        EXPECT_FALSE(connected);
        EXPECT_EQ(service.connects, 0);
        EXPECT_THAT(log.toStdString(), HasSubstr("group 2 instead of 14"));
        EXPECT_THAT(link.connectAdvice().toStdString(), HasSubstr("-DPARLOBOX_RTMFP_GROUPS=2"));
    }
}

// The user reads the line that ends the failed connect, so that one carries the advice.
TEST(FlashEraServiceLog, TheFailedConnectsLineNamesTheBuildSettingToTry) {
    const LogLines capture;
    const QString& log = LogLines::text();

    ManualClock clock;
    MonaServerStandIn service(clock);
    auto* link = new ServerLink(clock, QString("rtmfp://127.0.0.1:%1/live").arg(service.port()), {},
                                rtmp::ObjectEncoding::Amf0, nullptr);
    const auto end = qScopeGuard([link] { link->end(); });
    bool lost = false;
    QObject::connect(link, &ServerLink::lost, [&] { lost = true; });
    ASSERT_TRUE(waitUntil([&] {
        clock.advance(50ms);
        return lost;
    }));
    const auto ended = log.split('\n').filter("ended:");
    ASSERT_THAT(ended, SizeIs(1));
    EXPECT_THAT(ended[0].toStdString(), HasSubstr("did not answer the connect"));
    EXPECT_THAT(ended[0].toStdString(), HasSubstr("-DPARLOBOX_RTMFP_GROUPS=2"));
}

INSTANTIATE_TEST_SUITE_P(Rtmfp, FlashEraService, testing::Values(std::vector<quint64>{2}, std::vector<quint64>{2, 14}));

} // namespace
} // namespace parlobox::rtmfp
