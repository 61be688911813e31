/*
 * Runs whole clients in one process against the rendezvous service and checks that they find each
 * other, exchange media directly and learn when a link fails or ends. A client joins, publishes
 * under its name and is watched by viewers that ask for it by peer ID, while startCameras feeds
 * all clients from one frame counter. Some traffic goes through a relay that loses and reorders
 * datagrams. One manual clock drives it all and moves when a test advances it or waits in
 * runUntil, so time limits are measured on that clock and not on the machine's.
 */
#include "devserver/rendezvous/Rendezvous.h"
#include "platform/net/NetConnection.h"
#include "platform/net/NetStream.h"
#include "platform/rtmfp/Certificate.h"
#include "platform/rtmfp/PacketCipher.h"
#include "platform/rtmfp/StartupChunks.h"
#include "tests/support/LossyRelay.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Testing.h"

#include <QLoggingCategory>
#include <QNetworkDatagram>
#include <QScopeGuard>
#include <QUdpSocket>

#include <list>

namespace parlobox {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Ends each client's address, and must not turn up in the log, which one test searches for it.
constexpr char DEVELOPER_KEY[] = "0123456789abcdef01234567-89abcdef0123";
constexpr Milliseconds FRAME_TIME = 50ms;
// With a frame every 50 ms, a key frame comes every 750 ms.
constexpr quint32 KEY_INTERVAL = 15;

// Builds a frame from name, type and number alone, so that a viewer can build it again and compare
// all bytes. For "ann" a sound frame has 1 + 3 * 40 = 121 bytes, a key frame 2 + 3 * 2000 = 6002,
// more than an Ethernet packet holds, and the other video frames 902.
MediaPacket frameOf(const QString& name, MediaPacket::Type type, quint32 number) {
    if (type == MediaPacket::Type::Audio)
        return {type, number, '\x52' + name.toUtf8().repeated(40)};
    const bool isKey = number % KEY_INTERVAL == 0;
    return {type, number, (isKey ? "\x17\x01" : "\x27\x01") + name.toUtf8().repeated(isKey ? 2000 : 300)};
}

// One user, with a connection and the stream it publishes. The status handler keeps the this
// pointer, so a client must stay where it was built.
struct Client {
    Client(Clock& clock, const QString& name) : name(name), connection(clock) {
        QObject::connect(&connection, &NetConnection::netStatus,
                         [this](const Value& info) { statuses << info["code"].toString(); });
    }

    QString name;
    QStringList statuses;
    NetConnection connection;
    NetStream published{connection, NetStream::DIRECT_CONNECTIONS};
};

/// Plays a client's stream, and checks that every frame is whole and can be decoded.
struct Viewer {
    Viewer(Client& client, const QString& peerID, const QString& name) : stream(client.connection, peerID) {
        // Video must begin with a key frame and then run without a gap up to a later key frame:
        // after 16 may come 17 or 30, but not 18. Sound may have gaps. The timestamps are frame
        // numbers and not milliseconds.
        QObject::connect(&stream, &NetStream::mediaReceived, [this, name](const MediaPacket& packet) {
            std::vector<quint32>& frames = packet.isVideo() ? video : sound;
            EXPECT_TRUE(packet == frameOf(name, packet.type, packet.timestamp));
            const bool follows = !frames.empty() && packet.timestamp == frames.back() + 1;
            EXPECT_TRUE(!packet.isVideo() || packet.isKeyFrame() || follows);
            frames.push_back(packet.timestamp);
        });
        QObject::connect(&stream, &NetStream::dataReceived, [this](const QString& handler) { data << handler; });
        QObject::connect(&stream, &NetStream::netStatus,
                         [this](const Value& info) { statuses << info["code"].toString(); });
        stream.play(name);
    }

    std::vector<quint32> video;
    std::vector<quint32> sound;
    QStringList data;
    QStringList statuses;
    // Declared last and so destroyed first, while the lists that its handlers write to still
    // exist.
    NetStream stream;
};

/// Says hello in another's name from a host of its own, as one who forges that host's address would, and counts what
/// comes back to it.
struct Forger {
    Forger() {
        // A second loopback address, so that the service sees another host than that of the
        // clients.
        EXPECT_TRUE(socket.bind(QHostAddress("127.0.0.2")));
        QObject::connect(&socket, &QUdpSocket::readyRead, [this] {
            while (socket.hasPendingDatagrams())
                received += socket.receiveDatagram().data().size();
        });
    }

    void sayHello(const QString& peerID, quint16 port, int times) {
        sayHello(rtmfp::peerDiscriminator(QByteArray::fromHex(peerID.toLatin1())), port, times);
    }

    void sayHello(const QByteArray& wanted, quint16 port, int times) {
        for (int i = 0; i < times; ++i) {
            const rtmfp::InitiatorHello hello{wanted, rtmfp::secureRandom(16)};
            const QByteArray datagram = rtmfp::PacketCipher::forStartup().seal(0, {.chunks = {hello.encode()}});
            sent += socket.writeDatagram(datagram, QHostAddress::LocalHost, port);
        }
    }

    QUdpSocket socket;
    qint64 sent = 0;
    qint64 received = 0;
};

/// Collects the lines of the log.
struct LogLines {
    // qInstallMessageHandler takes a plain function, so the handler can capture nothing and writes
    // to a static string. That string is shared, hence the clearing and at most one LogLines at a
    // time.
    LogLines()
        : previous(qInstallMessageHandler(
              [](QtMsgType, const QMessageLogContext&, const QString& line) { text() += line + '\n'; })) {
        text().clear();
        QLoggingCategory::setFilterRules("parlobox.*=true");
    }
    ~LogLines() {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules({});
    }
    static QString& text() {
        static QString lines;
        return lines;
    }

    QtMessageHandler previous;
};

class PeerToPeer : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(service.listen()); }

    /// Time moves in small steps between rounds of the event loop, so a busy machine does not make the network slow.
    bool runUntil(const std::function<bool()>& condition) {
        return waitUntil(
            [&] {
                clock.advance(5ms);
                return condition();
            },
            300s);
    }

    /// No groups stand for the usual identity.
    Client& startJoining(const QString& name, quint16 port, const std::vector<quint64>& groups = {}) {
        // A list keeps its elements in place, so the references handed out stay valid as more
        // clients join.
        Client& client = clients.emplace_back(clock, name);
        if (!groups.empty())
            client.connection.setPeerIdentity(NetConnection::newPeerIdentity(groups));
        client.connection.connect(QString("rtmfp://127.0.0.1:%1/%2").arg(port).arg(DEVELOPER_KEY));
        return client;
    }

    // Goes on when the service lists the client, so that others can ask for it by its ID right
    // away. Its statuses must then hold the success and nothing else.
    Client& join(const QString& name, quint16 port, const std::vector<quint64>& groups = {}) {
        Client& client = startJoining(name, port, groups);
        EXPECT_TRUE(runUntil([&] { return service.peerIDs().contains(client.connection.nearID()); }));
        EXPECT_THAT(client.statuses, ElementsAre(status::CONNECT_SUCCESS));
        client.published.publish(name);
        return client;
    }

    void startCameras() {
        // Goes through the list anew at each tick, so clients that join later are included,
        // starting at the current number and not at 0. The metadata goes out with every tenth
        // frame, that is every 500 ms, so late viewers get it too.
        cameras.start(FRAME_TIME, [this] {
            for (Client& client : clients) {
                client.published.sendMedia(frameOf(client.name, MediaPacket::Type::Video, framesSent));
                client.published.sendMedia(frameOf(client.name, MediaPacket::Type::Audio, framesSent));
                if (framesSent % 10 == 0)
                    client.published.send("@setDataFrame", {"onMetaData", Object{{"hasCamera", true}}});
            }
            ++framesSent;
        });
    }

    // The clock comes first because the service, the clients and the timer are built on it.
    // Destruction runs the other way, so the camera timer goes before the clients that its
    // callback walks.
    ManualClock clock;
    devserver::Rendezvous service{clock};
    LossyRelay relay;
    std::list<Client> clients;
    Timer cameras{clock};
    quint32 framesSent = 0;
};

TEST_F(PeerToPeer, ThreeClientsSeeAndHearEachOtherOverABadNetworkWithoutTheService) {
    for (const char* name : {"ann", "bob", "cat"})
        join(name, relay.standInFor(service.port()));
    std::list<Viewer> viewers;
    for (Client& client : clients) {
        for (const Client& other : clients) {
            if (&other != &client)
                viewers.emplace_back(client, other.connection.nearID(), other.name);
        }
    }
    startCameras();
    const auto allHave = [&](quint32 frame) {
        return std::ranges::all_of(viewers, [=](const Viewer& viewer) {
            return !viewer.video.empty() && viewer.video.back() >= frame && !viewer.sound.empty() &&
                   viewer.sound.back() >= frame;
        });
    };
    // All six links must run before the count starts, so that setting them up costs neither frames
    // nor bytes to the service.
    ASSERT_TRUE(runUntil([&] { return allHave(KEY_INTERVAL); }));

    const quint32 first = framesSent;
    const qint64 bytesToService = relay.bytesTo(service.port());
    ASSERT_TRUE(runUntil([&] { return allHave(first + 100); }));

    for (const Viewer& viewer : viewers) {
        const auto isCounted = [=](quint32 frame) { return frame >= first && frame < first + 100; };
        EXPECT_GE(std::ranges::count_if(viewer.sound, isCounted), 90);
        // The bar is lower for video, because one lost frame costs the rest up to the next key
        // frame: without 20, a viewer may take nothing until 30.
        EXPECT_GE(std::ranges::count_if(viewer.video, isCounted), 70);
        EXPECT_THAT(viewer.data, Contains("onMetaData"));
        EXPECT_THAT(viewer.statuses, Contains(status::PLAY_START));
    }
    for (const Client& client : clients)
        EXPECT_THAT(client.statuses, Contains(status::PEER_CONNECT_SUCCESS));
    // A hundred frames of three clients pass meanwhile, and three ordinary video frames alone make
    // 2706 bytes, so the media cannot have gone through the service.
    EXPECT_LT(relay.bytesTo(service.port()) - bytesToService, 2000);
    // Proves that the network was bad at all.
    EXPECT_GT(relay.counts().lost, 30);
    EXPECT_GT(relay.counts().reordered, 30);
}

TEST_F(PeerToPeer, ClientsWithTheGroupTwoIdentityAndTheUsualOneSeeEachOther) {
    Client& ann = join("ann", service.port(), {2});
    Client& bob = join("bob", service.port());
    Viewer annWatches(ann, bob.connection.nearID(), "bob");
    Viewer bobWatches(bob, ann.connection.nearID(), "ann");
    startCameras();
    EXPECT_TRUE(runUntil([&] {
        // The first frame taken is a key frame, so more than 15 of them reach the next key frame
        // as well.
        return annWatches.video.size() > KEY_INTERVAL && bobWatches.video.size() > KEY_INTERVAL &&
               !annWatches.sound.empty() && !bobWatches.sound.empty();
    }));
}

TEST_F(PeerToPeer, EachEndLearnsWhenTheOtherLeaves) {
    Client& ann = join("ann", service.port());
    Client& bob = join("bob", service.port());
    Viewer leaving(bob, ann.connection.nearID(), "ann");
    // Both viewers play ann's stream on bob's one connection, so closing the first shows that the
    // second goes on undisturbed.
    Viewer staying(bob, ann.connection.nearID(), "ann");
    startCameras();
    ASSERT_TRUE(runUntil([&] { return !leaving.video.empty() && !staying.video.empty(); }));

    leaving.stream.close();
    ASSERT_TRUE(runUntil([&] { return ann.statuses.contains(status::PEER_CONNECT_CLOSED); }));
    // next is copied once, when the lambda is made, and stays fixed while framesSent grows.
    ASSERT_TRUE(runUntil([&, next = framesSent] { return staying.video.back() > next; }));

    ann.connection.close();
    EXPECT_TRUE(runUntil([&] { return bob.statuses.contains(status::PEER_CONNECT_CLOSED); }));
    EXPECT_TRUE(runUntil([&] { return service.peerIDs() == QStringList{bob.connection.nearID()}; }));
}

TEST_F(PeerToPeer, APeerThatIsNotThereFailsItsStreamOnly) {
    Client& ann = join("ann", service.port());
    // Text that is no ID, the client's own ID, and a well-formed ID that no client here holds.
    for (const QString& peerID : {QString("no id"), ann.connection.nearID(), QString(64, 'a')}) {
        ann.statuses.clear();
        const Viewer viewer(ann, peerID, "bob");
        ASSERT_TRUE(waitUntil([&] {
            clock.advance(1s);
            return !ann.statuses.isEmpty();
        }));
        EXPECT_THAT(ann.statuses, ElementsAre(status::PEER_CONNECT_FAILED));
    }
}

TEST_F(PeerToPeer, LosingOrMissingTheServiceIsReportedWithoutTheDeveloperKey) {
    const LogLines log;
    Client& ann = join("ann", service.port());
    service.dropConnections();
    EXPECT_TRUE(runUntil([&] { return ann.statuses.contains(status::CONNECT_CLOSED); }));

    // All datagrams through the relay are lost from here on; ann is not touched, as she joined
    // without it.
    relay.setFaults({.lost = 1});
    Client& bob = startJoining("bob", relay.standInFor(service.port()));
    clock.advance(1min);
    EXPECT_TRUE(runUntil([&] { return bob.statuses.contains(status::CONNECT_FAILED); }));

    // Without this check an empty log would pass the next one.
    EXPECT_THAT(log.text().toStdString(), HasSubstr("127.0.0.1"));
    EXPECT_THAT(log.text().toStdString(), Not(HasSubstr(DEVELOPER_KEY)));
}

TEST_F(PeerToPeer, APeerIdThatComesBackTakesThePlaceOfItsOldConnection) {
    const PeerIdentity identity = NetConnection::newPeerIdentity();
    // join has no way to take a ready identity, and this one has to be used twice.
    Client& ann = clients.emplace_back(clock, "ann");
    ann.connection.setPeerIdentity(identity);
    ann.connection.connect(QString("rtmfp://127.0.0.1:%1/%2").arg(service.port()).arg(DEVELOPER_KEY));
    ASSERT_TRUE(runUntil([&] { return service.peerIDs().size() == 1; }));
    Client& bob = join("bob", service.port());
    const QString peerID = ann.connection.nearID();

    // As after a network change that the service has not noticed yet.
    Client& annAgain = clients.emplace_back(clock, "ann");
    annAgain.connection.setPeerIdentity(identity);
    annAgain.connection.connect(ann.connection.uri());
    annAgain.published.publish("ann");

    // The test does not close the first connection; the service has to end it when the same ID
    // arrives again.
    ASSERT_TRUE(runUntil([&] { return ann.statuses.contains(status::CONNECT_CLOSED); }));
    EXPECT_EQ(annAgain.connection.nearID(), peerID);
    EXPECT_TRUE(runUntil([&] { return service.peerIDs().size() == 2; }));
    EXPECT_THAT(service.peerIDs(), testing::UnorderedElementsAre(peerID, bob.connection.nearID()));
    Viewer viewer(bob, peerID, "ann");
    startCameras();
    EXPECT_TRUE(runUntil([&] { return viewer.video.size() > KEY_INTERVAL; }));
}

TEST_F(PeerToPeer, OnlyThePeersThatTheRuleAdmitsAreServedAndOnlyWhileItDoes) {
    const LogLines log;
    Client& ann = join("ann", service.port());
    Client& bob = join("bob", service.port());
    // A member is known by the hash of his certificate, whichever groups it holds.
    Client& carol = join("carol", service.port(), {2});
    Client& eve = join("eve", service.port());
    QStringList admitted{bob.connection.nearID()};
    // The rule holds the list by reference, so it sees later changes, but peers that have already
    // asked are judged again when reviewPeers is called.
    ann.connection.setPeerAdmission([&](const QString& peerID) { return admitted.contains(peerID); });
    const QString annID = ann.connection.nearID();
    Viewer member(bob, annID, "ann");
    Viewer stranger(eve, annID, "ann");
    Viewer joining(carol, annID, "ann");
    startCameras();
    ASSERT_TRUE(runUntil([&] { return member.video.size() > KEY_INTERVAL; }));

    // A request may come before the news that lets it in.
    admitted << carol.connection.nearID();
    ann.connection.reviewPeers();
    ASSERT_TRUE(runUntil([&] { return joining.video.size() > KEY_INTERVAL; }));

    // The stranger is kept waiting, served nothing, and then turned away.
    ASSERT_TRUE(runUntil([&] { return eve.statuses.contains(status::PEER_CONNECT_FAILED); }));
    EXPECT_THAT(stranger.video, testing::IsEmpty());
    EXPECT_THAT(stranger.sound, testing::IsEmpty());
    EXPECT_THAT(stranger.data, testing::IsEmpty());
    EXPECT_THAT(stranger.statuses, Not(Contains(status::PLAY_START)));
    // These are bob and carol; eve must not be counted.
    EXPECT_EQ(ann.statuses.count(status::PEER_CONNECT_SUCCESS), 2);
    const QString eveID = eve.connection.nearID();
    EXPECT_THAT(log.text().toStdString(), HasSubstr(eveID.left(8).toStdString()));
    EXPECT_THAT(log.text().toStdString(), Not(HasSubstr(eveID.toStdString())));

    // One who is no longer admitted loses the feed at once.
    admitted.removeAll(bob.connection.nearID());
    ann.connection.reviewPeers();
    ASSERT_TRUE(runUntil([&] { return bob.statuses.contains(status::PEER_CONNECT_CLOSED); }));
    const std::size_t framesAtTheEnd = member.video.size();
    const quint32 next = framesSent;
    // Twenty more frames, a second of time, reach carol while bob's count stays as it was, so the
    // feed ended for him alone.
    ASSERT_TRUE(runUntil([&] { return !joining.video.empty() && joining.video.back() > next + 20; }));
    EXPECT_EQ(member.video.size(), framesAtTheEnd);
}

TEST_F(PeerToPeer, AClassBehindOneAddressMeetsAtOnce) {
    // Every client here has the same host, as a school's clients have behind its NAT. Each plays all the others at
    // once, which the service introduces: more calls from the one host than any count of hellos would let through at
    // once.
    constexpr int CLASS = 12;
    for (int i = 0; i < CLASS; ++i)
        join(QString("pupil%1").arg(i), service.port());
    const Milliseconds start = clock.elapsed();
    std::list<Viewer> viewers;
    for (Client& client : clients) {
        for (const Client& other : clients) {
            if (&other != &client)
                viewers.emplace_back(client, other.connection.nearID(), other.name);
        }
    }

    // As publisher and as player, with each of the others.
    ASSERT_TRUE(runUntil([&] {
        // With 12 clients each meets 11 others twice, which makes 22 successes for each.
        return std::ranges::all_of(clients, [](const Client& client) {
            return client.statuses.count(status::PEER_CONNECT_SUCCESS) == 2 * (CLASS - 1);
        });
    }));
    // A hello that went unanswered is said again after 1.5 s.
    EXPECT_LT(clock.elapsed() - start, 1500ms);
}

TEST_F(PeerToPeer, ForgedHellosGetFewAnswersWhileRealClientsStillMeetAtOnce) {
    Client& ann = join("ann", service.port());
    Client& bob = join("bob", service.port());
    const QString annID = ann.connection.nearID();
    startCameras();
    Forger forger;
    // A thousand hellos a second that would be answered by the service, and by the client that they name if the
    // service introduced a stranger.
    const auto floodUntil = [&](const std::function<bool()>& done) {
        // A round lasts 5 ms and sends 3 + 2 hellos, which makes 1000 in a second.
        return runUntil([&] {
            forger.sayHello(annID, service.port(), 3);
            forger.sayHello(rtmfp::serviceDiscriminator("rtmfp://127.0.0.1/"), service.port(), 2);
            return done();
        });
    };
    const auto floodFor = [&](Milliseconds span) {
        const Milliseconds end = clock.elapsed() + span;
        return floodUntil([&] { return clock.elapsed() >= end; });
    };
    // Lets the flood run first, so that bob's call comes while the service is already busy with
    // it.
    ASSERT_TRUE(floodFor(1s));

    const Milliseconds start = clock.elapsed();
    Viewer viewer(bob, annID, "ann");
    ASSERT_TRUE(floodUntil([&] { return !viewer.video.empty(); }));
    // A hello that went unanswered is said again after 1.5 s.
    EXPECT_LT(clock.elapsed() - start, 1s);
    ASSERT_TRUE(floodFor(4s));
    // Half a second without new hellos lets answers on their way arrive and be counted.
    ASSERT_TRUE(runUntil([&, end = clock.elapsed() + 500ms] { return clock.elapsed() >= end; }));

    EXPECT_GT(forger.sent, 150'000);
    EXPECT_GT(forger.received, 0);
    // Hellos must cost more than they bring back: for 150000 bytes sent, fewer than 37500 may
    // return.
    EXPECT_LT(forger.received, forger.sent / 4);
}

} // namespace
} // namespace parlobox
