/*
 * Tests RTMFP sessions end to end: opening, introduction, limits on handshakes, hostile datagrams,
 * moving and closing. The tests add nodes to the simulated network, steer loss, delay and edits
 * through `path`, and move time with `run`. Several skip the endpoint on the sending side and
 * deliver datagrams sealed by hand with the startup cipher. Most end by sending a message over a
 * session, since an open state alone does not show that both ends agree on the keys.
 */
#include "Network.h"
#include "platform/system/Random.h"

namespace parlobox::rtmfp {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class RtmfpSession : public Network {
protected:
    // Opens a new flow for each check and wants exactly one message within a second, so a
    // duplicate fails too. It empties the receiver's messages first; a test that needs the earlier
    // ones must look at them before. A null or closed session gives false.
    bool carriesData(const SessionPtr& session, Node& receiver) {
        if (!session || !session->isOpen())
            return false;
        receiver.messages.clear();
        session->openFlow("test")->write("ping");
        run(1s);
        return receiver.messages == std::vector<QByteArray>{"ping"};
    }

    /// Lets `change` edit the handshake chunks of one type on their way.
    template <typename T>
    void tamper(ChunkType type, const std::function<void(T&)>& change) {
        // The lambda outlives this call, so it copies `change` as well, although that is a
        // reference here. It replaces any path set before.
        path = [=](Datagram& datagram) {
            auto packet = PacketCipher::forStartup().open(datagram.bytes);
            if (packet && !packet->chunks.empty() && packet->chunks[0].type == type) {
                T chunk = T::parse(packet->chunks[0].payload).value();
                change(chunk);
                // Only the edited chunk is kept. The packet is sealed anew, so the receiver gets
                // past the cipher and judges the changed field itself.
                packet->chunks = {chunk.encode()};
                datagram.bytes = PacketCipher::forStartup().seal(sessionIdOf(datagram.bytes), *packet);
            }
            return LATENCY;
        };
    }
};

TEST_F(RtmfpSession, OpensBetweenAllKindsOfEndpointInBothRoles) {
    // These are functions because each node needs an identity of its own. Three kinds in two roles
    // make nine pairs, those of equal kinds included.
    const std::vector<std::function<Identity()>> kinds{[] { return Identity::forPeer(); },
                                                       [] { return Identity::forPeer({2}, Integrity::Checksum); },
                                                       [] { return Identity::forService(); }};
    for (const auto& callerKind : kinds) {
        for (const auto& calleeKind : kinds) {
            Node& caller = add(callerKind());
            Node& callee = add(calleeKind());
            EXPECT_TRUE(carriesData(connect(caller, callee), callee));
            EXPECT_TRUE(carriesData(callee.sessions.at(0), caller));
        }
    }
}

TEST_F(RtmfpSession, OpensWhicheverDatagramIsLost) {
    for (std::size_t lost = 1; lost <= 5; ++lost) {
        sent.clear();
        // The current datagram is already counted in `sent`, so with `lost` at 1 the very first
        // one disappears. Repeats raise the count further, so they get through.
        path = [&](Datagram&) { return sent.size() == lost ? std::nullopt : std::optional(LATENCY); };
        Node& ann = add();
        Node& bob = add();
        EXPECT_TRUE(carriesData(connect(ann, bob), bob)) << lost;
        // A handshake chunk that was said again must not leave a second session behind.
        EXPECT_EQ(bob.endpoint->sessionCount(), 1u);
    }
}

TEST_F(RtmfpSession, TwoWhoCallEachOtherShareOneSession) {
    // The seed is fixed, so a failing round can be repeated.
    Random random(3);
    path = [&](Datagram&) -> std::optional<Milliseconds> {
        // One datagram in ten is lost and the others take 0 to 39 ms, so later ones can overtake
        // earlier ones.
        return random.below(10) == 0 ? std::nullopt : std::optional(Milliseconds(random.below(40)));
    };
    for (int round = 0; round < 40; ++round) {
        Node& ann = add();
        Node& bob = add();
        call(ann, bob, bob.address);
        // The second call starts 0 to 59 ms after the first, which lets the two handshakes meet at
        // different stages.
        run(Milliseconds(random.below(60)));
        call(bob, ann, ann.address);
        run(PATIENCE);

        for (Node* node : {&ann, &bob}) {
            ASSERT_EQ(node->sessions.size(), 1u) << round;
            // Both lists hold pointers, so this shows that the call ended with the very session
            // that the endpoint reported, and not with another to the same peer.
            EXPECT_EQ(node->outcomes, node->sessions);
            EXPECT_TRUE(node->sessions[0]->isOpen());
        }
        // The nodes stay in the network, but without endpoints they send nothing into later rounds
        // and are skipped on delivery.
        ann.endpoint.reset();
        bob.endpoint.reset();
    }
}

TEST_F(RtmfpSession, AnIntroducerGetsACallerThroughTheCalleesFirewall) {
    Node& service = add(Identity::forService());
    Node& ann = add();
    Node& bob = add();
    enter(bob, service);
    enter(ann, service);
    introduceMembers(service);
    // Ann's address towards Bob is not the one that the service saw, so Bob has to change the cookie too.
    const Address annOutside{QHostAddress("198.51.100.7"), 7};
    bool firewallOpen = false;
    path = [&](Datagram& datagram) -> std::optional<Milliseconds> {
        // This looks at the destination before it is translated. The service saw Ann at port 2,
        // and only a datagram from Bob to that address opens the way. One to `annOutside` would
        // not.
        firewallOpen = firewallOpen || (datagram.from == bob.address && datagram.to == ann.address);
        if (datagram.to == annOutside)
            datagram.to = ann.address;
        // Only Ann's datagrams to Bob get the outside address. Her traffic with the service keeps
        // the address under which she entered.
        if (datagram.from != ann.address || datagram.to != bob.address)
            return LATENCY;
        datagram.from = annOutside;
        return firewallOpen ? std::optional(LATENCY) : std::nullopt;
    };

    call(ann, bob, service.address);
    run(1s);

    EXPECT_TRUE(carriesData(ann.outcomes.at(0), bob));
}

TEST_F(RtmfpSession, APeerOtherThanTheOneAskedForIsRefused) {
    Node& ann = add();
    Node& bob = add();
    Node& eve = add();
    // The edit makes Eve see a hello that asks for her, so that she answers it. It is then up to
    // Ann to notice that the certificate is not Bob's.
    tamper<InitiatorHello>(ChunkType::InitiatorHello, [&](InitiatorHello& hello) {
        hello.discriminator = peerDiscriminator(eve.endpoint->certificate().fingerprint);
    });

    call(ann, bob, eve.address);
    run(PATIENCE);

    EXPECT_THAT(ann.outcomes, ElementsAre(nullptr));
    EXPECT_THAT(eve.sessions, IsEmpty());
}

TEST_F(RtmfpSession, ACopiedCertificateNeitherOpensASessionNorEndsItsOwners) {
    Node& ann = add();
    Node& bob = add();
    const SessionPtr genuine = connect(ann, bob);
    // Eve has Ann's certificate, and offers a key of her own in place of the one in it.
    Node& eve = add(Identity{ann.endpoint->certificate()});

    EXPECT_FALSE(carriesData(connect(eve, bob), bob));
    // The one session is Ann's, from before Eve's attempt.
    EXPECT_EQ(bob.sessions.size(), 1u);
    EXPECT_TRUE(carriesData(genuine, bob));
}

TEST_F(RtmfpSession, ADegenerateKeyOrAForgedCookieOpensNothing) {
    // One to any power is one, so with this public value the shared secret would not depend on the
    // other end's private key.
    const QByteArray keyOfOne = Writer().option(0x0d, QByteArray::fromHex("0e01")).data();
    Node& ann = add(Identity::forService());
    Node& bob = add(Identity::forService());

    tamper<InitiatorKeying>(ChunkType::InitiatorKeying, [&](auto& keying) { keying.component = keyOfOne; });
    EXPECT_FALSE(connect(ann, bob));
    // Inverting every bit is sure to change the byte, whatever the cookie holds.
    tamper<InitiatorKeying>(ChunkType::InitiatorKeying, [&](auto& keying) { keying.cookie[9] = ~keying.cookie[9]; });
    EXPECT_FALSE(connect(ann, bob));
    // Here Bob has already answered the keying when the edit happens, and still he must not report
    // a session.
    tamper<ResponderKeying>(ChunkType::ResponderKeying, [&](auto& keying) { keying.component = keyOfOne; });
    EXPECT_FALSE(connect(ann, bob));
    EXPECT_THAT(bob.sessions, IsEmpty());
}

TEST_F(RtmfpSession, HalfOpenSessionsAreBoundedAndExpire) {
    Node& ann = add();
    Node& bob = add();
    const SessionPtr session = connect(ann, bob);
    const Identity eve = Identity::forPeer({2});
    // One component serves all the handshakes below, which saves a key agreement on Eve's side for
    // each.
    const QByteArray component = KeyExchange::initiate(eve, bob.endpoint->certificate()).value().component();
    // Each from a host of its own, so that only the bound on half-open sessions holds them back.
    for (quint32 host = 1; host < 200; ++host) {
        const Address from{QHostAddress(QHostAddress("198.51.100.0").toIPv4Address() + host), 5000};
        sent.clear();
        const InitiatorHello hello{peerDiscriminator(bob.endpoint->certificate().fingerprint), QByteArray(16, 'h')};
        deliver({PacketCipher::forStartup().seal(0, {.chunks = {hello.encode()}}), from, bob.address});
        // Bob answers a hello within the delivery itself, so his cookie can be read without
        // running time. Clearing `sent` beforehand makes that answer the first entry.
        const Packet answer = PacketCipher::forStartup().open(sent.at(0).bytes).value();
        const InitiatorKeying keying{host, ResponderHello::parse(answer.chunks.at(0).payload).value().cookie,
                                     eve.certificate.bytes, component};
        deliver({PacketCipher::forStartup().seal(0, {.chunks = {keying.encode()}}), from, bob.address});
        // Finishes Bob's key agreement without moving time, so no half-open session expires while
        // the others are being made.
        run(0ms);
    }
    // There are 199 attempts, and the one session added to the bound is Ann's, which is fully
    // open.
    EXPECT_EQ(bob.endpoint->sessionCount(), Endpoint::MAX_HALF_OPEN + 1);

    run(60s);
    EXPECT_EQ(bob.endpoint->sessionCount(), 1u);
    EXPECT_TRUE(carriesData(session, bob));
}

TEST_F(RtmfpSession, HellosFromOneHostGetOnlyAFewAnswersASecondWhateverTheirPorts) {
    Node& bob = add();
    const InitiatorHello hello{peerDiscriminator(bob.endpoint->certificate().fingerprint), QByteArray(16, 't')};
    const QByteArray datagram = PacketCipher::forStartup().seal(0, {.chunks = {hello.encode()}});
    const QHostAddress forged("198.51.100.7");
    // No time passes between the hellos of one call, so they draw on a single allowance. The ports
    // run from 1024 up, and only bytes sent to the forged host count.
    const auto answeredBytes = [&](int hellos) {
        sent.clear();
        for (int i = 0; i < hellos; ++i)
            deliver({datagram, {forged, static_cast<quint16>(1024 + i)}, bob.address});
        qsizetype bytes = 0;
        for (const Datagram& answer : sent)
            bytes += answer.to.host == forged ? answer.bytes.size() : 0;
        return bytes;
    };

    const qsizetype first = answeredBytes(1000);
    EXPECT_GT(first, 0);
    // The answers must stay below a quarter of the bytes that came in, so the endpoint cannot be
    // used to multiply traffic.
    EXPECT_LT(first, 1000 * datagram.size() / 4);
    run(1s);
    const qsizetype second = answeredBytes(1000);
    EXPECT_GT(second, 0);
    // One second restores only a part of what the first burst used up.
    EXPECT_LT(second, first);

    // Another host is answered at once.
    Node& ann = add();
    sent.clear();
    call(ann, bob, bob.address);
    // Four handshake datagrams at 10 ms each take 40 ms. The 80 ms leave some room, but not enough
    // to say an unanswered hello again.
    run(LATENCY * 8);
    ASSERT_EQ(ann.outcomes.size(), 1u);
    EXPECT_TRUE(carriesData(ann.outcomes[0], bob));
}

TEST_F(RtmfpSession, NewHostsAreAnsweredUnderAFloodFromForgedHosts) {
    Node& bob = add();
    const InitiatorHello hello{peerDiscriminator(bob.endpoint->certificate().fingerprint), QByteArray(16, 't')};
    const QByteArray datagram = PacketCipher::forStartup().seal(0, {.chunks = {hello.encode()}});
    Random random(5);
    const auto answersTo = [&](const QHostAddress& host, int hellos) {
        sent.clear();
        for (int i = 0; i < hellos; ++i)
            deliver({datagram, {host, 1935}, bob.address});
        return std::ranges::count_if(sent, [&](const Datagram& answer) { return answer.to.host == host; });
    };
    const auto floodFromEverywhere = [&](qsizetype hellos) {
        for (qsizetype i = 0; i < hellos; ++i)
            deliver({datagram, {QHostAddress(quint32(0x0a000000 + random.below(1 << 24))), 1935}, bob.address});
        sent.clear();
    };
    // A host whose answers are used up stays so, since it is heard from all the time.
    const QHostAddress drained("198.51.100.7");
    ASSERT_EQ(answersTo(drained, HelloLimit::BURST * 2), HelloLimit::BURST);

    // The table fills twice over.
    int answeredHosts = 0;
    for (quint32 host = 0; host < 100; ++host) {
        // A hundred rounds of a fiftieth of the table make up twice its size. Time stands still
        // throughout, so no allowance is refilled.
        floodFromEverywhere(HelloLimit::MAX_SOURCES / 50);
        answeredHosts += answersTo(QHostAddress(0xcb007100 + host), 1) == 1 ? 1 : 0;
        // If the flood pushed this host out of the table, it would come back with a fresh
        // allowance and get an answer here.
        EXPECT_EQ(answersTo(drained, 1), 0);
    }
    EXPECT_EQ(answeredHosts, 100);
}

TEST_F(RtmfpSession, AClassBehindOneAddressEntersAtOnceAndMeetsItsWholeWall) {
    // The largest wall has 45 cells, and a client plays all of them as soon as it enters. Every node of the network
    // has the same host, as a school's clients have behind its NAT.
    constexpr std::size_t CLASS = 45;
    Node& service = add(Identity::forService());
    introduceMembers(service);
    std::vector<Node*> pupils;
    for (std::size_t i = 0; i < CLASS; ++i)
        startEntering(*pupils.emplace_back(&add()), service);
    run(200ms);
    ASSERT_EQ(std::ranges::count_if(pupils, [](const Node* pupil) { return pupil->service != nullptr; }), CLASS);

    // Each of the 45 pupils calls 44 others, so the service gets 1980 calls at one instant from
    // one host. Every pair calls from both sides.
    for (Node* pupil : pupils) {
        for (const Node* other : pupils) {
            if (other != pupil)
                call(*pupil, *other, service.address);
        }
    }
    // Well before an unanswered hello is said again, and within 2 s of entering.
    run(1s);
    for (const Node* pupil : pupils) {
        EXPECT_EQ(pupil->outcomes.size(), CLASS - 1);
        EXPECT_TRUE(std::ranges::all_of(pupil->outcomes,
                                        [](const SessionPtr& session) { return session && session->isOpen(); }));
    }
}

TEST_F(RtmfpSession, AForgerOfAMembersAddressCannotKeepItFromAPeer) {
    const struct {
        const char* forged;
        quint16 port;
    } cases[] = {{"its address", 0}, {"its host", 40000}};
    for (const auto& [forged, port] : cases) {
        Node& service = add(Identity::forService());
        Node& ann = add();
        Node& bob = add();
        introduceMembers(service);
        enter(ann, service);
        enter(bob, service);
        // Port 0 in the table stands for Bob's own port. The other case shares only his host.
        const Address source{bob.address.host, port == 0 ? bob.address.port : port};
        const InitiatorHello hello{peerDiscriminator(ann.endpoint->certificate().fingerprint), QByteArray(16, 't')};
        const QByteArray datagram = PacketCipher::forStartup().seal(0, {.chunks = {hello.encode()}});
        // A thousand hellos a second in Bob's name, to the service and to Ann.
        const auto flood = [&](Milliseconds span) {
            // Each step of 10 ms delivers five hellos to each of two nodes: 100 steps of 10 hellos
            // make the thousand a second.
            for (Milliseconds spent{}; spent < span; spent += LATENCY) {
                for (int i = 0; i < 5; ++i) {
                    deliver({datagram, source, service.address});
                    deliver({datagram, source, ann.address});
                }
                run(LATENCY);
            }
        };
        // The flood runs before Bob calls, so his call finds allowances that are already drawn on,
        // and it goes on while he waits.
        flood(2s);

        call(bob, ann, service.address);
        const Milliseconds start = clock.elapsed();
        while (bob.outcomes.empty() && clock.elapsed() - start < PATIENCE)
            flood(LATENCY);
        // A hello that goes unanswered is said again after 1.5 s.
        EXPECT_LT(clock.elapsed() - start, 1500ms) << forged;
        ASSERT_THAT(bob.outcomes, SizeIs(1)) << forged;
        EXPECT_TRUE(carriesData(bob.outcomes[0], ann)) << forged;
    }
}

TEST_F(RtmfpSession, AServiceIntroducesNoStrangerAndAnswersItsHellosSparingly) {
    Node& service = add(Identity::forService());
    Node& bob = add();
    introduceMembers(service);
    enter(bob, service);
    const QHostAddress stranger("198.51.100.7");
    const auto answeredBytes = [&](const QByteArray& discriminator) {
        const QByteArray datagram = PacketCipher::forStartup().seal(
            0, {.chunks = {InitiatorHello{discriminator, QByteArray(16, 't')}.encode()}});
        sent.clear();
        for (int i = 0; i < 1000; ++i)
            deliver({datagram, {stranger, static_cast<quint16>(1024 + i)}, service.address});
        run(1s);
        qsizetype bytes = 0;
        // `sent` holds the datagrams of every node, so an answer from Bob to a hello passed on by
        // the service would count as well.
        for (const Datagram& answer : sent)
            bytes += answer.to.host == stranger ? answer.bytes.size() : 0;
        return std::pair{bytes, 1000 * datagram.size()};
    };

    const auto [toCaller, callerSent] = answeredBytes(peerDiscriminator(bob.endpoint->certificate().fingerprint));
    EXPECT_EQ(toCaller, 0);
    const auto [toServiceCaller, serviceCallerSent] = answeredBytes(serviceDiscriminator("rtmfp://service/app"));
    EXPECT_GT(toServiceCaller, 0);
    EXPECT_LT(toServiceCaller, serviceCallerSent / 4);
}

TEST_F(RtmfpSession, BadDatagramsAreDroppedAndLeaveItAlive) {
    for (const Integrity integrity : {Integrity::Hmac, Integrity::Checksum}) {
        Node& ann = add(Identity::forPeer({2}, integrity));
        Node& bob = add();
        sent.clear();
        const SessionPtr session = connect(ann, bob);
        ASSERT_TRUE(carriesData(session, bob));
        const Address elsewhere{QHostAddress("203.0.113.9"), 9};

        // The loop needs a copy, because the nodes may answer a delivery, and that adds to `sent`
        // while it is being read.
        for (const auto& [bytes, from, to] : std::vector(sent)) {
            // The same datagram comes again unchanged, then from a foreign address, then back at
            // its sender, and then as random bytes of equal length.
            deliver({bytes, from, to});
            deliver({bytes, elsewhere, to});
            deliver({bytes, to, from});
            deliver({secureRandom(bytes.size()), from, to});
            // Every fifth byte gets one flipped bit, and every cut is tried at the same places,
            // from the empty datagram on.
            for (qsizetype i = 0; i < bytes.size(); i += 5) {
                QByteArray forged = bytes;
                forged[i] = static_cast<char>(forged[i] ^ 0x10);
                deliver({forged, from, to});
                deliver({bytes.left(i), from, to});
            }
        }
        run(1s);

        // The repeated datagrams included the one with this message, so a second copy here would
        // mean that a replay was accepted.
        EXPECT_THAT(bob.messages, ElementsAre("ping"));
        EXPECT_EQ(bob.sessions.size(), 1u);
        // Genuine bytes from another address must not move the session there, as they were only
        // repeated.
        EXPECT_EQ(bob.sessions[0]->farAddress(), ann.address);
        EXPECT_TRUE(carriesData(session, bob));
    }
}

TEST_F(RtmfpSession, FollowsAnEndThatMoves) {
    Node& ann = add();
    Node& bob = add();
    const SessionPtr session = connect(ann, bob);
    // From now on Ann's datagrams come from the new port, and those to the old one reach nobody.
    ann.address.port = 4000;

    // Ann has to send first: Bob learns the new address from her datagrams, and only then can the
    // check the other way succeed.
    EXPECT_TRUE(carriesData(session, bob));
    EXPECT_TRUE(carriesData(bob.sessions.at(0), ann));
}

TEST_F(RtmfpSession, StaysOpenWhileIdleAndEndsWhenTheFarEndIsGone) {
    Node& ann = add();
    Node& bob = add();
    const SessionPtr session = connect(ann, bob);
    // Nothing is written to the flow. It is there to report the end of its session through
    // `onRejected`.
    const auto flow = session->openFlow("test");
    bool ended = false;
    flow->onRejected = [&] { ended = true; };

    run(10min);
    EXPECT_FALSE(ended);
    path = [](Datagram&) { return std::nullopt; };
    run(25s);
    // Silence of 25 s must be borne, and by 45 s the session has to be over at both ends.
    EXPECT_FALSE(ended);
    run(20s);
    EXPECT_TRUE(ended);
    EXPECT_EQ(ann.endpoint->sessionCount() + bob.endpoint->sessionCount(), 0u);
}

TEST_F(RtmfpSession, ClosingIsRepeatedUntilConfirmed) {
    Node& ann = add();
    Node& bob = add();
    const SessionPtr session = connect(ann, bob);
    // Only what `close` sends at once is lost. The path is restored before time moves, so a repeat
    // gets through.
    path = [](Datagram&) { return std::nullopt; };
    session->close();
    path = {};

    run(6s);
    EXPECT_FALSE(bob.sessions.at(0)->isOpen());
    // Ann is done once the closing is confirmed, while Bob's end may linger and is given another
    // 20 s to go.
    EXPECT_EQ(ann.endpoint->sessionCount(), 0u);
    run(20s);
    EXPECT_EQ(bob.endpoint->sessionCount(), 0u);
    EXPECT_TRUE(carriesData(connect(ann, bob), bob));
}

} // namespace
} // namespace parlobox::rtmfp
