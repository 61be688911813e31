#include "Network.h"

#include <QCoreApplication>

#include <latch>
#include <set>
#include <span>

namespace parlobox::rtmfp {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class RtmfpKeying : public Network {
protected:
    /// Somebody who floods, from a host of his own.
    static constexpr char FLOODER[] = "198.51.100.7";
    static constexpr int FLOOD_PER_SECOND = 2000;
    static constexpr Milliseconds FLOOD_TIME = 15s;

    /// Says hello to `callee` from `from`, and takes the cookie of the answer; empty if there is none.
    QByteArray cookieFor(const Node& callee, const Address& from) {
        const InitiatorHello hello{peerDiscriminator(callee.endpoint->certificate().fingerprint), secureRandom(16)};
        const auto before = std::ssize(sent);
        deliver({PacketCipher::forStartup().seal(0, {.chunks = {hello.encode()}}), from, callee.address});
        for (const Datagram& answer : std::vector(sent.begin() + before, sent.end())) {
            const auto packet = PacketCipher::forStartup().open(answer.bytes);
            if (packet && answer.to == from && packet->chunks.at(0).type == ChunkType::ResponderHello)
                return ResponderHello::parse(packet->chunks[0].payload).value().cookie;
        }
        return {};
    }

    /// A keying of Eve's to `callee`, as the flooder sends it.
    InitiatorKeying keyingTo(const Node& callee, QByteArray cookie) {
        const QByteArray component = KeyExchange::initiate(eve, callee.endpoint->certificate()).value().component();
        return {1, std::move(cookie), eve.certificate.bytes, component};
    }

    void send(const InitiatorKeying& keying, const Address& from, const Node& to) {
        deliver({PacketCipher::forStartup().seal(0, {.chunks = {keying.encode()}}), from, to.address});
    }

    /// Every agreement gives an answer with a component of its own.
    std::size_t agreementsAnswered(const Node& responder) const {
        std::set<QByteArray> components;
        for (const Datagram& datagram : sent) {
            const auto packet = PacketCipher::forStartup().open(datagram.bytes);
            if (datagram.from == responder.address && packet && !packet->chunks.empty() &&
                packet->chunks[0].type == ChunkType::ResponderKeying)
                components.insert(ResponderKeying::parse(packet->chunks[0].payload).value().component);
        }
        return components.size();
    }

    /// Keyings at FLOOD_PER_SECOND for FLOOD_TIME, a millisecond's worth at a time.
    void flood(const std::function<InitiatorKeying(int)>& next, const Address& from, const Node& to) {
        int count = 0;
        for (Milliseconds at{0}; at < FLOOD_TIME; at += 1ms) {
            for (int i = 0; i < FLOOD_PER_SECOND / 1000; ++i)
                send(next(count++), from, to);
            run(1ms);
        }
    }

    /// Moves time without waiting for the worker, which may be held up.
    void advance(Milliseconds span) {
        clock.advance(span, [] { QCoreApplication::sendPostedEvents(); });
    }

    bool wasAnswered(const Node& caller) const {
        return std::ranges::any_of(sent, [&](const Datagram& datagram) {
            const auto packet = PacketCipher::forStartup().open(datagram.bytes);
            return datagram.to == caller.address && packet && !packet->chunks.empty() &&
                   packet->chunks[0].type == ChunkType::ResponderKeying;
        });
    }

    bool isOpen(const Node& caller) {
        return !caller.outcomes.empty() && caller.outcomes.back() && caller.outcomes.back()->isOpen();
    }

    const Identity eve = Identity::forPeer({2});
};

TEST_F(RtmfpKeying, ACookieOpensOneSessionHoweverOftenItIsSent) {
    Node& ann = add();
    Node& bob = add();
    const SessionPtr genuine = connect(ann, bob);
    const Address flooder{QHostAddress(FLOODER), 4000};
    const InitiatorKeying first = keyingTo(bob, cookieFor(bob, flooder));
    sent.clear();

    // Each repeat names a session of its own, as a fresh keying would.
    flood(
        [&](int count) {
            InitiatorKeying keying = first;
            keying.sessionId = 1 + quint32(count);
            return keying;
        },
        flooder, bob);

    EXPECT_EQ(agreementsAnswered(bob), 1u);
    EXPECT_EQ(bob.endpoint->sessionCount(), 2u);
    EXPECT_TRUE(genuine->isOpen());
    for (int second = 0; second < 30; ++second) {
        run(1s);
        ASSERT_FALSE(cookieFor(bob, {QHostAddress(FLOODER), 4001}).isEmpty()) << second;
        genuine->openFlow("test")->write("ping");
    }
    run(1s);
    EXPECT_EQ(bob.messages.size(), 30u);
    // The cookie is spent, and the session that it opened expires unproven.
    run(60s);
    EXPECT_EQ(bob.endpoint->sessionCount(), 1u);
    sent.clear();
    send(first, flooder, bob);
    run(1s);
    EXPECT_EQ(agreementsAnswered(bob), 0u);
}

TEST_F(RtmfpKeying, ARepeatedKeyingIsAnsweredFromTheSessionThatItOpened) {
    Node& ann = add();
    Node& bob = add();
    // Ann hears no answer to her first keying, and so sends it again.
    int answersLost = 0;
    path = [&](Datagram& datagram) -> std::optional<Milliseconds> {
        const auto packet = PacketCipher::forStartup().open(datagram.bytes);
        const bool isAnswer = packet && !packet->chunks.empty() && packet->chunks[0].type == ChunkType::ResponderKeying;
        return isAnswer && answersLost++ == 0 ? std::nullopt : std::optional(LATENCY);
    };

    EXPECT_TRUE(connect(ann, bob));
    EXPECT_EQ(answersLost, 2);
    EXPECT_EQ(agreementsAnswered(bob), 1u);
    EXPECT_EQ(bob.endpoint->sessionCount(), 1u);
}

TEST_F(RtmfpKeying, OnePortCallsTheSameEndAgainAtOnce) {
    Node& ann = add();
    Node& bob = add();
    connect(ann, bob)->abort();
    // The same second and the same port: the cookie for the second call is another one all the same.
    EXPECT_TRUE(connect(ann, bob));
    EXPECT_EQ(agreementsAnswered(bob), 2u);
}

TEST_F(RtmfpKeying, AFloodFromOneHostKeepsNeitherAnotherHostNorAMemberOut) {
    Node& ann = add();
    Node& bob = add();
    Node& cid = add();
    const SessionPtr member = connect(ann, bob);
    // The flooder saves up cookies from many ports, as many as hellos bring him, and spends each of them once.
    const QHostAddress flooder(FLOODER);
    std::vector<std::pair<Address, QByteArray>> cookies;
    for (quint16 port = 1; port <= 2000; ++port) {
        const Address from{flooder, port};
        if (QByteArray cookie = cookieFor(bob, from); !cookie.isEmpty())
            cookies.emplace_back(from, std::move(cookie));
        if (port % 100 == 0)
            run(1s);
    }
    sent.clear();
    const Milliseconds start = clock.elapsed();
    int keyings = 0;
    call(cid, bob, bob.address);
    for (Milliseconds at{0}; at < FLOOD_TIME; at += 1ms) {
        for (int i = 0; i < FLOOD_PER_SECOND / 1000; ++i, ++keyings) {
            const auto& [from, cookie] = cookies[std::size_t(keyings) % cookies.size()];
            InitiatorKeying keying = keyingTo(bob, cookie);
            keying.sessionId = 1 + quint32(keyings);
            send(keying, from, bob);
        }
        run(1ms);
        if (clock.elapsed() - start == 2s) {
            EXPECT_TRUE(isOpen(cid));
        }
    }

    // A burst and then a trickle, as for hellos.
    EXPECT_LE(agreementsAnswered(bob), std::size_t(HelloLimit::BURST + HelloLimit::PER_SECOND * 15 + 1));
    EXPECT_TRUE(isOpen(cid));
    EXPECT_TRUE(member->isOpen());
    member->openFlow("test")->write("ping");
    run(1s);
    EXPECT_THAT(bob.messages, testing::Contains(QByteArray("ping")));
}

TEST_F(RtmfpKeying, ACookieBroughtFromAnotherAddressIsRenewedAsSparinglyAsHellosAreAnswered) {
    Node& bob = add();
    const QByteArray cookie = cookieFor(bob, {QHostAddress(FLOODER), 4000});
    ASSERT_FALSE(cookie.isEmpty());
    // The least keying that brings it, sent in the name of another host from each of its ports.
    const QByteArray keying =
        PacketCipher::forStartup().seal(0, {.chunks = {InitiatorKeying{1, cookie, {}, {}}.encode()}});
    const QHostAddress victim("203.0.113.9");
    const auto renewals = [&](int keyings) {
        sent.clear();
        for (int i = 0; i < keyings; ++i)
            deliver({keying, {victim, static_cast<quint16>(1024 + i)}, bob.address});
        std::pair<int, qsizetype> renewed;
        for (const Datagram& answer : sent) {
            const auto packet = PacketCipher::forStartup().open(answer.bytes);
            if (answer.to.host == victim && packet && packet->chunks.at(0).type == ChunkType::CookieChange) {
                ++renewed.first;
                renewed.second += answer.bytes.size();
            }
        }
        return renewed;
    };

    // A caller whose port has changed since his hello still gets a cookie for the new one.
    const auto [renewed, bytes] = renewals(1000);
    EXPECT_EQ(renewed, HelloLimit::BURST);
    EXPECT_LT(bytes, 1000 * keying.size() / 4);
    run(1s);
    EXPECT_EQ(renewals(1000).first, HelloLimit::PER_SECOND);
}

TEST_F(RtmfpKeying, ASchoolBehindOneAddressEntersAtOnce) {
    // Every node of the network has the same host, and each its own port.
    constexpr std::size_t CLASS = 45;
    Node& service = add(Identity::forService());
    std::vector<Node*> pupils;
    for (std::size_t i = 0; i < CLASS; ++i)
        call(*pupils.emplace_back(&add()), service, service.address);

    run(2s);
    EXPECT_EQ(std::ranges::count_if(pupils, [&](const Node* pupil) { return isOpen(*pupil); }), CLASS);

    // And everybody calls the first of them, who is on every wall.
    for (Node* pupil : std::span(pupils).subspan(1))
        call(*pupil, *pupils[0], pupils[0]->address);
    run(2s);
    EXPECT_EQ(std::ranges::count_if(pupils, [&](const Node* pupil) { return isOpen(*pupil); }), CLASS);
    EXPECT_EQ(pupils[0]->sessions.size(), CLASS);
}

TEST_F(RtmfpKeying, KeysAreAgreedOffTheEndpointsThreadAndOutlivedByTheirCallee) {
    Node& ann = add();
    Node& bob = add();
    // Bob's worker is busy with something else while the call arrives.
    std::latch release(1);
    ASSERT_TRUE(bob.keyWorker->run<int>(Mailbox::makeTicket(), [&] { return release.wait(), 0; }, [](int) {}));
    call(ann, bob, bob.address);
    int ticks = 0;
    Timer timer(clock);
    timer.start(10ms, [&] { ++ticks; });

    advance(1s);
    EXPECT_EQ(ticks, 100);
    EXPECT_EQ(bob.endpoint->sessionCount(), 0u);
    bob.endpoint.reset();
    release.count_down();
    run(1s);
    EXPECT_THAT(ann.outcomes, IsEmpty());
}

TEST_F(RtmfpKeying, ACallThatEndsWhileItsKeysAreAgreedOpensNothing) {
    Node& ann = add();
    Node& bob = add();
    ann.endpoint->connect(peerDiscriminator(bob.endpoint->certificate().fingerprint), {bob.address}, 45ms,
                          [&](const SessionPtr& session) { ann.outcomes.push_back(session); });
    while (!wasAnswered(ann))
        run(1ms);
    std::latch release(1);
    ASSERT_TRUE(ann.keyWorker->run<int>(Mailbox::makeTicket(), [&] { return release.wait(), 0; }, [](int) {}));

    // The answer arrives, and the call gives up before its keys are agreed.
    advance(20ms);
    EXPECT_THAT(ann.outcomes, ElementsAre(nullptr));
    release.count_down();
    run(1s);
    EXPECT_EQ(ann.endpoint->sessionCount(), 0u);
    EXPECT_TRUE(connect(ann, bob));
}

} // namespace
} // namespace parlobox::rtmfp
