/*
 * Exercises flows and links over a simulated network, with Ann as the sender of the data under
 * test and Bob as its receiver. Tests steer delivery through `path`, which returns the delay of a
 * datagram, or nothing to lose it; assigning `{}` restores undisturbed delivery. Writes hand data
 * to a flow, run() moves the clock so that datagrams and timers take effect, and the checks then
 * read what Bob has collected. The link tests add a Link on Bob's side of the same session and its
 * accepted counterpart on Ann's, which exists once their fixture has let the opening arrive.
 */
#include "Network.h"
#include "platform/rtmfp/Link.h"
#include "platform/rtmp/Messages.h"
#include "platform/system/Random.h"

#include <map>

namespace parlobox::rtmfp {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class RtmfpFlow : public Network {
protected:
    // Stays in force until `path` is assigned again. Cutting, writing and restoring with no run()
    // between loses what is sent at that moment and nothing later.
    void cut() {
        path = [](Datagram&) { return std::nullopt; };
    }

    /// A path that carries `bytesPerSecond` from Ann to Bob, and drops what would have to wait for long.
    void narrow(qsizetype bytesPerSecond) {
        // `freeAt` is when the path will be done with all that it has accepted. It lives in the
        // lambda, which must be mutable to carry it from one datagram to the next.
        path = [=, this, freeAt = 0ms](Datagram& datagram) mutable -> std::optional<Milliseconds> {
            if (datagram.to == ann.address)
                return LATENCY;
            if (freeAt > clock.elapsed() + 100ms) {
                ++dropped;
                return std::nullopt;
            }
            // At 100'000 bytes per second, 1000 bytes occupy the path for 10 ms. The maximum
            // restarts an idle path from now, so that unused time is not saved up for a later
            // burst.
            freeAt = std::max(freeAt, clock.elapsed()) + Milliseconds(1000 * datagram.bytes.size() / bytesPerSecond);
            return freeAt - clock.elapsed() + LATENCY;
        };
    }

    // The order of these members matters: connecting needs both nodes, and the flow needs the
    // session.
    Node& ann = add();
    Node& bob = add();
    SessionPtr session = connect(ann, bob);
    std::shared_ptr<SendFlow> flow = session->openFlow("test");
    std::size_t dropped = 0;
};

TEST_F(RtmfpFlow, DeliversEverythingInOrderOverABadPath) {
    // The fixed seed repeats the same sequence of losses and delays. Unequal delays let datagrams
    // overtake each other, and acknowledgements are lost as well as data.
    Random random(5);
    path = [&](Datagram& datagram) -> std::optional<Milliseconds> {
        EXPECT_LE(datagram.bytes.size(), 1232);
        return random.below(100) < 15 ? std::nullopt : std::optional(Milliseconds(5 + random.below(30)));
    };
    std::vector<QByteArray> messages{"", secureRandom(1100), secureRandom(1101), secureRandom(200'000)};
    for (int i = 0; i < 200; ++i)
        messages.push_back(secureRandom(random.below(3000)));
    for (const QByteArray& message : messages)
        flow->write(message);
    flow->close();

    run(2min);

    // Compared inside EXPECT_TRUE, so that a failure does not print hundreds of kilobytes of
    // random bytes.
    EXPECT_TRUE(bob.messages == messages);
    EXPECT_EQ(bob.endedFlows, 1);
    EXPECT_EQ(bob.flows.at(0)->metadata(), "test");
}

TEST_F(RtmfpFlow, FillsANarrowPathWithoutFloodingIt) {
    narrow(100'000);
    for (int i = 0; i < 1000; ++i)
        flow->write(QByteArray(1000, 'x'));

    // A million bytes need at least 10 s at this rate, which leaves 3 s for headers, the start and
    // repeats.
    run(13s);

    EXPECT_EQ(bob.messages.size(), 1000u);
    EXPECT_LT(dropped, 60u);
}

TEST_F(RtmfpFlow, WaitsForASuspendedReceiverEvenIfItsAllClearIsLost) {
    flow->write("first");
    run(1s);
    bob.flows.at(0)->suspend();
    for (int i = 0; i < 1000; ++i)
        flow->write(QByteArray(1000, 'x'));
    run(20s);
    EXPECT_EQ(bob.messages.size(), 1u);
    EXPECT_GT(flow->backlog(), 400'000);

    // Whatever resume() sends at once is lost, and the path is whole again before time moves on.
    // The sender has to find out by other means that Bob accepts data again.
    cut();
    bob.flows[0]->resume();
    path = {};
    run(40s);

    EXPECT_EQ(bob.messages.size(), 1001u);
}

TEST_F(RtmfpFlow, LateMessagesAreGivenUpWithThoseThatNeedThem) {
    flow->write("key 1", {clock.elapsed() + 1s});
    run(1s);
    cut();
    // The first option is the deadline, and `true` ties a message to the one before it. This one
    // expires during the cut, so the next is given up too, although its own deadline is a minute
    // away.
    flow->write(QByteArray(5000, 'x'), {clock.elapsed() + 1s, true});
    flow->write("needs the lost one", {clock.elapsed() + 1min, true});
    flow->write("reliable");
    flow->write("key 2", {clock.elapsed() + 1s});
    run(2s);
    path = {};
    // The path works again, but "key 2" expired during the cut and takes this message with it.
    // "key 3" depends on nothing and starts a new chain.
    flow->write("needs key 2", {clock.elapsed() + 1min, true});
    flow->write("key 3", {clock.elapsed() + 1min});
    flow->write("needs key 3", {clock.elapsed() + 1min, true});

    run(10s);

    EXPECT_THAT(bob.messages, ElementsAre("key 1", "reliable", "key 3", "needs key 3"));
}

TEST_F(RtmfpFlow, ALostMessageThatWasGivenUpDoesNotHoldBackTheLastOnes) {
    flow->write("first");
    run(1s);
    // The gap must be closed whether one message or eight come after it, so the count of followers
    // is varied.
    for (int following = 1; following <= 8; ++following) {
        bob.messages.clear();
        cut();
        flow->write("lost", {clock.elapsed() + 1ms});
        path = {};
        for (int i = 0; i < following; ++i)
            flow->write("kept");
        run(2s);
        EXPECT_EQ(bob.messages, std::vector<QByteArray>(following, "kept"));
    }
}

TEST_F(RtmfpFlow, SoundIsSentOnceOnACleanPathAndAtMostTwiceAgainWhenItsAcknowledgementsAreLost) {
    const auto sound = session->openFlow("sound", Priority::Sound);
    sound->write("first");
    // Lets the flow become known to Bob before datagrams are counted.
    run(1s);
    ASSERT_EQ(bob.messages.size(), 1u);
    int sent = 0;
    bool losesAcknowledgements = false;
    path = [&](Datagram& datagram) -> std::optional<Milliseconds> {
        if (datagram.to == ann.address)
            return losesAcknowledgements ? std::nullopt : std::optional(LATENCY);
        ++sent;
        return LATENCY;
    };

    // Each packet of live media is acknowledged at once, so that none seems overdue.
    for (int i = 0; i < 20; ++i) {
        sound->write("more");
        run(50ms);
    }
    EXPECT_EQ(sent, 20);

    // The copies sent in vain are few, and the message is still delivered once.
    sent = 0;
    losesAcknowledgements = true;
    sound->write("last");
    run(200ms);
    // The original and two repeats. Bob's total below is "first", twenty times "more", and "last"
    // once.
    EXPECT_EQ(sent, 3);
    EXPECT_EQ(bob.messages.size(), 22u);
}

TEST_F(RtmfpFlow, IsRejectedWhenUnwantedOrTooLargeAndTheSessionGoesOn) {
    const auto orphan = session->openFlow("answers nothing", Priority::Control, 999);
    orphan->write("hello");
    // This is 9 MiB in a single message. Both flows must close on Ann's side, with no part of
    // either message handed to Bob.
    flow->write(QByteArray(9 << 20, 'x'));
    run(1min);
    EXPECT_FALSE(orphan->isOpen());
    EXPECT_FALSE(flow->isOpen());
    EXPECT_THAT(bob.messages, IsEmpty());

    session->openFlow("test")->write("still here");
    run(1s);
    EXPECT_THAT(bob.messages, ElementsAre("still here"));
}

/// Bob has subscribed to a stream of Ann's.
class RtmfpLink : public RtmfpFlow {
protected:
    // The handler must be in place before Bob opens his link, because it creates `publisher`. That
    // stays null until run() has brought the opening to Ann. The play command is sent before the
    // link is open and has to be kept until then.
    RtmfpLink() {
        session->onFlow = [this](const auto& control) { publisher = Link::accept(clock, session, control); };
        QObject::connect(&subscriber, &Link::received, [this](const auto& message) { received.push_back(message); });
        QObject::connect(&subscriber, &Link::closed, [this] { subscriberClosed = true; });
        subscriber.send(toMessage(rtmp::Command{"play", {"ann"}}));
        subscriber.open(bob.sessions.at(0));
        run(1s);
    }

    std::vector<quint32> timestampsOf(rtmp::MessageType type) const {
        std::vector<quint32> timestamps;
        for (const rtmp::Message& message : received) {
            if (message.type == type)
                timestamps.push_back(message.timestamp);
        }
        return timestamps;
    }

    // Declared ahead of `subscriber`, and so destroyed after it: its slots write to this and to
    // the flag below.
    std::vector<rtmp::Message> received;
    bool subscriberClosed = false;
    Link subscriber{clock, Link::DIRECT_STREAM};
    rtmp::TransportPtr publisher;
};

TEST_F(RtmfpLink, OnANarrowPathSoundGoesFirstAndVideoResumesAtKeyFrames) {
    constexpr quint32 FRAMES = 400;
    constexpr quint32 KEY_INTERVAL = 20;
    // Video alone asks for 4000 bytes every 50 ms, or 80'000 per second, twice what the path
    // carries.
    narrow(40'000);
    for (quint32 frame = 0; frame < FRAMES; ++frame) {
        publisher->send({rtmp::MessageType::Video, 1, frame, QByteArray(4000, frame % KEY_INTERVAL ? 0x27 : 0x17)});
        publisher->send({rtmp::MessageType::Audio, 1, frame, QByteArray(100, 0x52)});
        run(50ms);
        // After this frame, frame + 1 sounds have been sent, so at most 15 may be missing, or 750
        // ms of sound.
        ASSERT_GT(timestampsOf(rtmp::MessageType::Audio).size() + 15, frame) << "sound is held up";
    }
    // The bound is the video written during one lifetime; anything older should have been given
    // up.
    EXPECT_LT(publisher->backlog(), 4000 * Link::VIDEO_LIFETIME / 50ms);
    run(5s);

    EXPECT_EQ(timestampsOf(rtmp::MessageType::Audio).size(), FRAMES);
    const std::vector<quint32> video = timestampsOf(rtmp::MessageType::Video);
    ASSERT_GT(video.size(), FRAMES / 4);
    EXPECT_LT(video.size(), FRAMES * 3 / 4);
    // A gap may end only at a key frame: 37 followed by 40 passes, 37 followed by 39 does not.
    for (std::size_t i = 1; i < video.size(); ++i)
        EXPECT_TRUE(video[i] == video[i - 1] + 1 || video[i] % KEY_INTERVAL == 0) << video[i];
}

TEST_F(RtmfpLink, ALostSoundPacketIsSentAgainWithinTwoRoundTrips) {
    std::map<quint32, Milliseconds> arrivedAt;
    QObject::connect(&subscriber, &Link::received, [this, &arrivedAt](const rtmp::Message& message) {
        if (message.type == rtmp::MessageType::Audio)
            arrivedAt.try_emplace(message.timestamp, clock.elapsed());
    });
    // Each packet that arrives is acknowledged at once, and tells the sender of the loss; sound that is the last for a
    // while is sent again when its acknowledgement is overdue. Either way, well before the sender's timeout.
    struct Case {
        Milliseconds soundInterval;
        bool withVideo;
    };
    quint32 start = 0;
    for (const auto& [soundInterval, withVideo] : {Case{50ms, true}, {50ms, false}, {400ms, false}}) {
        SCOPED_TRACE(testing::Message() << soundInterval.count() << (withVideo ? " with video" : " alone"));
        // 1200 is a multiple of both 50 and 400, so a sound packet falls on this moment in all
        // three cases.
        const quint32 lost = start + 1200;
        std::map<quint32, Milliseconds> sentAt;
        for (quint32 time = start; time < start + 2400; time += 10) {
            if (withVideo && time % 70 == 0)
                publisher->send({rtmp::MessageType::Video, 1, time, QByteArray(2000, 0x27)});
            if (Milliseconds(time - start) % soundInterval == 0ms) {
                if (time == lost)
                    cut();
                sentAt[time] = clock.elapsed();
                publisher->send({rtmp::MessageType::Audio, 1, time, QByteArray(100, 0x52)});
                path = {};
            }
            run(10ms);
        }
        run(1s);
        // Cases share `arrivedAt`, and each spans 2400 timestamps, so this step keeps them apart.
        start += 5000;

        // Checked first because operator[] would insert a zero time for a missing packet, and the
        // next check would pass.
        ASSERT_TRUE(arrivedAt.contains(lost));
        EXPECT_LE(arrivedAt[lost] - sentAt[lost], 2 * 2 * LATENCY + 20ms);
    }
}

TEST_F(RtmfpLink, ThePublishersLastWordsArriveBeforeTheEnd) {
    cut();
    publisher->send({rtmp::MessageType::Data, 1, 7, "goodbye"});
    path = {};
    // The publisher goes while its message is still undelivered. Closing must wait for the repeat,
    // and must end the link without ending the session.
    publisher.reset();
    run(5s);

    EXPECT_THAT(received, ElementsAre(rtmp::Message{rtmp::MessageType::Data, Link::DIRECT_STREAM, 7, "goodbye"}));
    EXPECT_TRUE(subscriberClosed);
    EXPECT_TRUE(session->isOpen());
}

TEST_F(RtmfpLink, FlowsWaitForEachOtherAtABarrierAndMayEndFreely) {
    const auto openAnswer = [&] { return session->openFlow("TC\x04\x01", Priority::Control, 2); };
    const auto message = [](quint32 timestamp) { return Writer().u8(18).u32(timestamp).data(); };
    const QByteArray barrier = Writer().u8(4).u32(0).u16(34).u32(8).u32(2).data();
    const auto first = openAnswer();
    const auto second = openAnswer();
    first->write(barrier);
    // This arrives a second before message 1 but stands behind the barrier, so it is held until
    // the second flow reaches its own. Closing the first flow must neither discard it nor close
    // the link.
    first->write(message(2));
    first->close();
    run(1s);
    second->write(message(1));
    second->write(barrier);
    run(1s);

    EXPECT_THAT(timestampsOf(rtmp::MessageType::Data), ElementsAre(1, 2));
    EXPECT_FALSE(subscriberClosed);
}

} // namespace
} // namespace parlobox::rtmfp
