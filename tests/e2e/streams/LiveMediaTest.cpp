/*
 * Checks that picture and sound really arrive, from one client's camera and microphone to
 * another's painted tile and speaker. Clients send a test pattern and a tone of their own, so a
 * check can tell whose media it receives and whether it is moving. The first tests go through the
 * server, where a subscription counts the packets that come in. The later ones connect the clients
 * directly to one another, with the server only introducing them, and add a relay or proxy that
 * loses packets or falls silent. Addresses, codecs and faults are set before the clients join.
 */
#include "client/session/Session.h"
#include "client/streams/Streams.h"
#include "client/wall/Wall.h"
#include "platform/media/Camera.h"
#include "platform/media/Microphone.h"
#include "platform/net/NetConnection.h"
#include "platform/net/NetStream.h"
#include "tests/support/FaultProxy.h"
#include "tests/support/LogLines.h"
#include "tests/support/LossyRelay.h"
#include "tests/support/classroom/Classroom.h"
#include "tests/support/media/FrameNumber.h"
#include "tests/support/media/Listener.h"
#include "ui/streams/VideoSurface.h"

#include <QCoreApplication>
#include <QTimer>

namespace parlobox {
namespace {

using testing::Contains;
using testing::IsEmpty;
using testing::Not;

/// People on the wall of a Discuss room, each with a tone of his own.
class LiveMedia : public ClassroomTest {
protected:
    // Set in the constructor, before any client joins. putOnWall() names the same room, so the two
    // have to agree.
    LiveMedia() { classroom.roomID = "202"; }

    /// On `networkClock`, a silent connection is given up as soon as the test moves that clock.
    Participant& join(const QString& account, Clock* networkClock = nullptr) {
        // The tones lie 330 Hz apart in order of joining: 440, 770, 1100. This is what lets
        // hears() tell one speaker from another.
        const int hertz = 440 + 330 * int(m_tones.size());
        const MediaOptions media{{"pattern:" + account}, {"tone:" + QString::number(hertz)}, false};
        Participant& participant = classroom.join(account, {.media = media, .networkClock = networkClock});
        // The key is the participant's address, so hears() needs the very object returned here.
        // Someone who joined by another way would be looked up as 0 Hz.
        m_tones.insert(&participant, hertz);
        return participant;
    }

    // Plays the server's part by sending the room the event that calls a user up. The user record
    // is read from the server at this moment, so the participant must have joined already.
    void putOnWall(Participant& participant) {
        classroom.inject("hugUpVideoEvent", {{"operatorType", "isServer"},
                                             {"user", classroom.server.room("202").userRecord(participant.id())},
                                             {"limitPublishAudio", ""}});
    }

    // Null when no cell of the viewer's wall shows that user. Otherwise the result points into the
    // cell, so it is good only as long as the cell exists.
    static VideoView* viewOf(Participant& viewer, Participant& shown) {
        for (const auto& cell : viewer.wall.uiVideoLayoutArea.cells())
            if (cell->shows(shown.id()))
                return &cell->minVideo;
        return nullptr;
    }

    /// Whether the painted tile shows the other's pattern, and the pattern moves on.
    static bool sees(Participant& viewer, Participant& shown) {
        // The tile is looked up once, before the waiting starts, so a user who is not on the wall
        // yet gives false at once.
        VideoView* view = viewOf(viewer, shown);
        if (!view)
            return false;
        // A surface of its own is painted and grabbed, so the check covers the drawing as well as
        // the decoding. The name box is hidden to leave the pattern uncovered.
        VideoSurface tile(*view, viewer.core.lang);
        tile.resize(240, 180);
        tile.setNameBoxVisible(false);
        tile.show();
        std::optional<int> first;
        return waitUntil([&] {
            const std::optional<int> number = readFrameNumber(tile.grab().toImage());
            first = first ? first : number;
            // `first` was filled from `number` in the line before at the latest, so it holds a
            // value whenever `number` does.
            return number && framesBetween(*first, *number) >= 5;
        });
    }

    bool hears(Participant& listening, Participant& speaker) {
        Listener listener(listening.media);
        // The speaker's tone must be there and the listener's own must not, so an echo fails as
        // surely as silence. Asked about one and the same person, this could never be true.
        return waitUntil([&] { return listener.hears(m_tones[&speaker]) && !listener.hears(m_tones[&listening]); });
    }

    // Goes through the ordered pairs. With three clients that is nine pictures, each one's own
    // included, and six sounds. The first failure ends this method but not the test that called
    // it.
    void expectAllSeeAndHearEachOther() {
        for (Participant& one : classroom.participants()) {
            for (Participant& other : classroom.participants()) {
                SCOPED_TRACE((one.self().name().str() + " from " + other.self().name().str()).toStdString());
                ASSERT_TRUE(sees(one, other));
                ASSERT_TRUE(&one == &other || hears(one, other));
            }
        }
    }

    rtmp::LiveStreams& serverStreams() { return *classroom.server.service().video.streams(); }

private:
    QHash<const Participant*, int> m_tones;
};

/// Counts what the server receives from one user.
struct Packets {
    // The stream's name is put together from the sender's present ids, so the sender must have
    // joined before.
    Packets(rtmp::LiveStreams& streams, Participant& sender)
        : subscription(streams.subscribe(sender.model().config.webName + sender.id() + '_' + sender.self().videoID())) {
        // The handler keeps this object's address, so the object has to stay where it was built.
        // The counters are already initialised here, since members come before the constructor's
        // body.
        QObject::connect(subscription.get(), &rtmp::Subscription::media, [this](const MediaPacket& packet) {
            ++(packet.isVideo() ? video : audio);
            // In FLV the upper four bits of an audio packet's first byte name the sound format:
            // 0xB2 gives 11, which is Speex.
            if (!packet.isVideo())
                soundFormat = quint8(packet.body[0]) >> 4;
        });
    }

    std::unique_ptr<rtmp::Subscription> subscription;
    int video = 0;
    int audio = 0;
    // Stays -1 until the first audio packet, a value that four bits cannot yield.
    int soundFormat = -1;
};

// A codec's name as the configuration spells it, with the FLV sound format expected on the wire.
struct Codec {
    const char* name;
    int soundFormat;
};

// GoogleTest finds this by the argument's type and uses it for the test's name as well, so a
// codec's name may hold only letters, digits and underscores.
void PrintTo(const Codec& codec, std::ostream* out) {
    *out << codec.name;
}

struct EachCodec : LiveMedia, testing::WithParamInterface<Codec> {};

TEST_P(EachCodec, TwoClientsSeeAndHearEachOther) {
    // Chosen before either client joins, so both enter the room with this codec.
    classroom.server.settings().config.set("defaultMicCodec", GetParam().name);
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    const Packets fromAnn(serverStreams(), ann);
    putOnWall(ann);
    putOnWall(bob);
    classroom.advance(10s);

    expectAllSeeAndHearEachOther();
    // Checked last, when sound has been heard and packets must therefore have come in.
    EXPECT_EQ(fromAnn.soundFormat, GetParam().soundFormat);
}

INSTANTIATE_TEST_SUITE_P(, EachCodec,
                         testing::Values(Codec{"nellymoser", 6}, Codec{"speex", 11}, Codec{"pcma", 7},
                                         Codec{"pcmu", 8}),
                         testing::PrintToStringParamName());

TEST_F(LiveMedia, NotOnePacketOfAMediumLeavesWhileItIsOffOrBanned) {
    Participant& ann = join("ann");
    putOnWall(ann);
    classroom.advance(10s);
    Packets packets(serverStreams(), ann);
    // Makes a switch out of an event's name: 1 imposes the ban and 0 lifts it. `type` is copied
    // because the switch is called after this function has returned.
    const auto ban = [&](const char* type) {
        return [&, type](int limit) {
            classroom.inject(type, {{"operatorType", "isServer"}, {"userID", ann.id()}, {"limit", limit}});
        };
    };
    // Turns one medium off, checks that it is silent while the other goes on, and turns it on
    // again. Both counters are references into `packets`, so they go on counting during the waits.
    const auto expectSilenced = [&](int& silenced, int& other, const std::function<void(int)>& setOff) {
        setOff(1);
        classroom.advance(5s);
        // The five seconds before this let packets already under way arrive; only then does the
        // count start from zero.
        silenced = other = 0;
        // Ten packets of the other medium show that the stream is alive and time has passed.
        // Without them, a dead connection would pass for silence.
        EXPECT_TRUE(waitUntil([&] { return other >= 10; }));
        EXPECT_EQ(silenced, 0);
        // The address tells which of the two counters was passed, and with it which device must
        // have stopped.
        const bool video = &silenced == &packets.video;
        EXPECT_FALSE(video ? ann.media.camera()->isCapturing() : ann.media.microphone()->isCapturing());
        setOff(0);
        EXPECT_TRUE(waitUntil([&] { return silenced > 0; }));
    };

    // The user's own switches are toggles and ignore the argument: the first call turns the medium
    // off, the second on again. They depend on the medium being on beforehand, which each round
    // restores for the next.
    expectSilenced(packets.video, packets.audio, [&](int) { ann.streams.settings.setPublishVideo(); });
    expectSilenced(packets.audio, packets.video, [&](int) { ann.streams.settings.setPublishAudio(); });
    expectSilenced(packets.video, packets.audio, ban("limitVideoEvent"));
    expectSilenced(packets.audio, packets.video, ban("limitAudioEvent"));
}

TEST_F(LiveMedia, NothingCapturesOrPlaysAfterLeavingNotEvenLater) {
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    putOnWall(ann);
    putOnWall(bob);
    classroom.advance(10s);
    // Ann has to hear Bob now, or her silence at the end would prove nothing.
    ASSERT_TRUE(hears(ann, bob));
    ASSERT_TRUE(ann.media.isCapturing());
    // This publishing falls due three seconds from now, after she has left. The 30 seconds below
    // run past that moment, so a start that was not cancelled would be noticed.
    ann.streams.localVideo.publishLater(3s);

    ann.session.exit.leaveRoom();

    EXPECT_FALSE(ann.media.isCapturing());
    classroom.advance(30s);
    EXPECT_FALSE(ann.media.isCapturing());
    // Bob's stream is the one that remains. He still sends his tone, so the silence below comes
    // from Ann's client having stopped playing.
    EXPECT_THAT(serverStreams().names(), testing::SizeIs(1));
    Listener listener(ann.media);
    EXPECT_TRUE(waitUntil([&] { return listener.hearsSilence(); }));
}

TEST_F(LiveMedia, PictureAndSoundReturnAfterTheVideoConnectionsDrop) {
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    putOnWall(ann);
    putOnWall(bob);
    classroom.advance(10s);

    classroom.server.dropVideo(ann.id());
    // Gives the dropped client time on the test clock to connect and publish again; both
    // directions are checked afterwards.
    classroom.advance(30s);

    expectAllSeeAndHearEachOther();
}

TEST_F(LiveMedia, EachConfiguredNotificationSoundIsHeard) {
    // Pointers to the configuration's members, read below from each client's own settings.
    for (const auto url : {&Configuration::ringUrl, &Configuration::micRingUrl, &Configuration::callRingUrl}) {
        // A new client for each sound, so that the end of the last one cannot be taken for the
        // next.
        Participant& client = classroom.launch();
        Listener listener(client.media);
        emit client.core.notices.loadSound(client.model().config.*url, 100);
        EXPECT_TRUE(waitUntil([&] { return loudness(listener.recent()) > 0.02; }));
    }
}

struct DirectVideo : LiveMedia {
    DirectVideo() {
        classroom.server.settings().config.set("rtmptVideoType", "0");
        // The rendezvous service sends lost datagrams again by this clock, so here it has to run by itself.
        QObject::connect(&metronome, &QTimer::timeout, [this] { classroom.clock.advance(20ms); });
        // Twenty milliseconds of the test clock for every twenty of real time. The ticks come from
        // the event loop, so the clock stands still while nothing processes events.
        metronome.start(20ms);
    }

    LossyRelay relay;
    // Destroyed before the base class and its classroom, so no tick can reach a clock that is
    // gone.
    QTimer metronome;
};

/// A peer-to-peer connection of one's own, in no room, that plays a client's stream straight from it.
struct BarePeer {
    explicit BarePeer(const QString& service) {
        // Connected to the signal before connecting to the service, so that the first status is
        // recorded too.
        QObject::connect(&connection, &NetConnection::netStatus,
                         [this](const Value& info) { statuses << info["code"].toString(); });
        connection.connect(service + "0123456789abcdef01234567-89abcdef0123");
        // Waits until the connection stands, because the tests then read its peer id or play
        // through it.
        EXPECT_TRUE(waitUntil([&] { return connection.connected(); }));
    }

    void play(const QString& peerID, const QString& name) {
        stream = std::make_unique<NetStream>(connection, peerID);
        // Listens before play() is called, so no packet goes uncounted.
        QObject::connect(stream.get(), &NetStream::mediaReceived, [this](const MediaPacket&) { ++packets; });
        stream->play(name);
    }

    // The order of these members matters: the connection uses the clock and the stream uses the
    // connection, so they must be destroyed in reverse.
    SystemClock clock;
    NetConnection connection{clock};
    std::unique_ptr<NetStream> stream;
    int packets = 0;
    QStringList statuses;
};

TEST_F(DirectVideo, AStreamGoesOnlyToThoseInTheRoomAndOnlyWhileTheyAre) {
    const QString service = QString("rtmfp://127.0.0.1:%1/").arg(classroom.server.rendezvous().port());
    // Has to be set before the joins, as the clients connect to the service named here.
    classroom.deployment.rtmfpVideo = service;
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    putOnWall(ann);
    putOnWall(bob);
    ASSERT_TRUE(sees(bob, ann));
    const QString peerID = ann.self().peerID().str();
    const QString name = ann.model().config.webName + ann.id() + '_' + ann.self().videoID().str();

    // Her peer id and stream name, as anybody who was ever in a room with her would know them.
    BarePeer stranger(service);
    stranger.play(peerID, name);
    // The refusal has to arrive as a status. Counting no packets by itself could also mean that it
    // was too early.
    ASSERT_TRUE(waitUntil([&] { return stranger.statuses.contains(status::PEER_CONNECT_FAILED); }));
    EXPECT_EQ(stranger.packets, 0);

    // One whom the room names gets the stream until he is kicked, or leaves.
    for (const char* end : {"kickEvent", "leaveNotifyEvent"}) {
        SCOPED_TRACE(end);
        // Each round has a connection of its own, as the first one ends up closed.
        BarePeer member(service);
        // A user whom only Ann's client will hear of. The peer id ties this row to the connection
        // above, and is what her client can recognise him by.
        const Object record{{"id", "901"},     {"name", "Eve"},    {"userType", "isUser"},
                            {"clientID", "e"}, {"micNO", MAX_INT}, {"onMic", 0},
                            {"roomAdmin", 0},  {"visitor", 0},     {"peerID", member.connection.nearID()}};
        // As her client hears them from the server.
        const auto hear = [&](const char* type) {
            // Given straight to Ann's client, so neither the server nor Bob learns of this user.
            // The event carries both the id and the whole record, and so serves for joining as
            // well as for leaving.
            ann.core.bus.onRed5EventListener(
                Object{{"red5Type", type}, {"operatorType", "isServer"}, {"userID", "901"}, {"user", record}});
        };
        hear("onlineNotifyEvent");
        member.play(peerID, name);
        ASSERT_TRUE(waitUntil([&] { return member.packets > 20; }));

        // Told of her again, as when her chat connection is resumed, her client drops her row and adds the new one.
        hear("onlineNotifyEvent");
        // Counted from here, so that packets from before the second notice do not help to pass the
        // check.
        const int beforeRejoin = member.packets;
        ASSERT_TRUE(waitUntil([&] { return member.packets > beforeRejoin + 20; }));
        EXPECT_THAT(member.statuses, Not(Contains(status::PEER_CONNECT_CLOSED)));

        hear(end);
        ASSERT_TRUE(waitUntil([&] { return member.statuses.contains(status::PEER_CONNECT_CLOSED); }));
        const int packets = member.packets;
        // Bob's picture moving on shows that Ann is still sending and that time has passed. The
        // unchanged count below thus means that the member alone was cut off.
        ASSERT_TRUE(sees(bob, ann));
        EXPECT_EQ(member.packets, packets);
    }
}

/// The chat passes a hop that can fall silent, so that a client connects again while the server still holds him.
struct DirectVideoAndAChatHop : DirectVideo {
    DirectVideoAndAChatHop() {
        // The proxy must know its target and have its port before the chat address is configured,
        // and all of it comes before the first client joins.
        chat.setTarget(classroom.server.service().rtmpPort);
        classroom.server.settings().config.set("rtmptChat", QString("rtmp://127.0.0.1:%1/chat").arg(chat.port()));
        classroom.deployment.rtmfpVideo = QString("rtmfp://127.0.0.1:%1/").arg(classroom.server.rendezvous().port());
    }

    /// Moves the clock a second at a time, and lets the connections answer in between.
    bool passUntil(const std::function<bool()>& condition) {
        // Covers at most 120 seconds of the test clock. The condition is tested before the first
        // step, so nothing moves if it already holds.
        for (int second = 0; second < 120 && !condition(); ++second) {
            classroom.clock.advance(1s, [] { QCoreApplication::processEvents(); });
            (void)waitUntil(condition, 50ms);
        }
        return condition();
    }

    FaultProxy chat;
};

TEST_F(DirectVideoAndAChatHop, AMemberWhoComesBackGoesOnWatching) {
    const LogLines log("parlobox.net.info=true");
    // With the test clock as network clock, moving it is enough to have a silent connection given
    // up.
    Participant& ann = join("ann", &classroom.clock);
    Participant& bob = join("bob", &classroom.clock);
    putOnWall(ann);
    putOnWall(bob);
    ASSERT_TRUE(sees(bob, ann));
    // A short refusal may be over before the picture suffers, so the log is searched for it as
    // well.
    const QString refusal = "no longer admitted";

    // Everyone is told of his join again, as the server tells the room when his chat connection is resumed.
    classroom.inject("onlineNotifyEvent", {{"user", classroom.server.room("202").userRecord(bob.id())}});
    EXPECT_TRUE(sees(bob, ann));
    EXPECT_FALSE(LogLines::snapshot().contains(refusal)) << LogLines::snapshot().toStdString();

    // His chat falls silent, and his client connects again before the server has noticed: the server resumes him.
    devserver::Room& room = classroom.server.room("202");
    const QString clientID = room.userRecord(bob.id())["clientID"].toString();
    // A mark that only a resumed member keeps: a new one would be labelled afresh.
    room.member(bob.id())->user.set("netType", "LAN-resumed");
    // From here on, the log holds only what follows from the stalled connection.
    LogLines::clear();
    chat.stall();
    // The loss is awaited first. The old connection still counts as good at this point, so waiting
    // at once for a good one would succeed without any reconnect.
    ASSERT_TRUE(passUntil([&] { return !bob.model().connections.chatConnectOK(); }));
    ASSERT_TRUE(passUntil([&] { return bob.model().connections.chatConnectOK() && bob.state() == STATE_VIEW_ROOM; }));
    // A new client id proves a new connection, the kept mark proves the same member, and the count
    // of two rules out a second entry for him.
    ASSERT_NE(room.userRecord(bob.id())["clientID"].toString(), clientID);
    ASSERT_EQ(room.userRecord(bob.id())["netType"], "LAN-resumed");
    ASSERT_EQ(room.members().size(), 2u);
    EXPECT_TRUE(sees(bob, ann));
    EXPECT_TRUE(sees(ann, bob));
    EXPECT_FALSE(LogLines::snapshot().contains(refusal)) << LogLines::snapshot().toStdString();
}

struct PeerToPeer : DirectVideo, testing::WithParamInterface<bool> {};

TEST_P(PeerToPeer, ThreeClientsSeeAndHearEachOtherWithoutTheServer) {
    const bool lossy = GetParam();
    const quint16 service = classroom.server.rendezvous().port();
    // The faults are in place before the first client connects, so the handshakes have to get
    // through them too.
    relay.setFaults(lossy ? LossyRelay::Faults{.lost = 0.05, .reordered = 0.05} : LossyRelay::Faults{0, 0});
    // The clients are given the relay's port in place of the service's, which lets bytesTo()
    // measure what they send there.
    classroom.deployment.rtmfpVideo = QString("rtmfp://127.0.0.1:%1/").arg(relay.standInFor(service));
    for (const char* account : {"ann", "bob", "carol"})
        putOnWall(join(account));

    expectAllSeeAndHearEachOther();

    // Neither a video connection nor a stream may exist on the server, so what was seen and heard
    // went directly between the clients.
    EXPECT_THAT(classroom.server.journal().connects("video"), IsEmpty());
    EXPECT_THAT(serverStreams().names(), IsEmpty());
    // Handshakes and introductions only; one second of one stream is more than this.
    EXPECT_LT(relay.bytesTo(service), 30'000);
    // The lossy run must really have lost more than 20 datagrams, and the good one must not;
    // otherwise both runs would test the same thing.
    EXPECT_EQ(relay.counts().lost > 20, lossy);
}

INSTANTIATE_TEST_SUITE_P(, PeerToPeer, testing::Bool(),
                         [](const auto& lossy) { return lossy.param ? "OnALossyNetwork" : "OnAGoodNetwork"; });

TEST_F(DirectVideo, PictureAndSoundReturnWhenTheServiceComesBack) {
    classroom.deployment.rtmfpVideo = QString("rtmfp://127.0.0.1:%1/").arg(classroom.server.rendezvous().port());
    Participant& ann = join("ann");
    Participant& bob = join("bob");
    putOnWall(ann);
    putOnWall(bob);
    ASSERT_TRUE(sees(ann, bob));
    // A copy taken before the break, to compare with the id after the reconnect.
    const Text peerID = ann.self().peerID();

    classroom.server.rendezvous().dropConnections();
    // As long as the loss has not been noticed, the old connection still counts as good, and the
    // wait below could end before any reconnect.
    ASSERT_TRUE(waitUntil([&] { return !ann.model().connections.videoConnectOK(); }));
    classroom.advance(7s);
    ASSERT_TRUE(waitUntil(
        [&] { return ann.model().connections.videoConnectOK() && bob.model().connections.videoConnectOK(); }));

    // The room still names the peer ids that were given at entry.
    EXPECT_EQ(ann.model().connections.videoNetConnection->nearID(), peerID.str());
    // Carol comes after the break and knows the others only by the peer ids the room gives her, so
    // she sees them only if those ids still lead to them.
    putOnWall(join("carol"));
    expectAllSeeAndHearEachOther();
}

} // namespace
} // namespace parlobox
