/*
 * Tests how the own camera and microphone reach the server: when the room needs them, what a ban
 * or switch holds back, when a delayed or refused publish is tried again, and how changed settings
 * take effect. A subscription to the stream's name counts the starts and packets that arrive, so
 * the tests judge by what a receiver gets. Packets come in real time and are awaited with
 * waitUntil, while delays run on the test clock that advance moves.
 */
#include "client/streams/CloneVideo.h"
#include "platform/media/Camera.h"
#include "platform/media/Microphone.h"
#include "tests/support/streams/StreamsFixture.h"

namespace parlobox {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// What reaches the server under one name.
struct Arrivals {
    // The handlers capture this, so the object must stay where it is while the subscription lives.
    // They count each start of a stream under the name, so a restart adds one, and keep only the
    // latest metadata.
    Arrivals(rtmp::LiveStreams& relay, const QString& name) : subscription(relay.subscribe(name)) {
        QObject::connect(subscription.get(), &rtmp::Subscription::published, [this] { ++publishes; });
        QObject::connect(subscription.get(), &rtmp::Subscription::media,
                         [this](const MediaPacket& packet) { ++(packet.isVideo() ? video : audio); });
        QObject::connect(subscription.get(), &rtmp::Subscription::data,
                         [this](const QString&, const List& args) { metadata = argument(args, 0); });
    }

    std::unique_ptr<rtmp::Subscription> subscription;
    int publishes = 0;
    int video = 0;
    int audio = 0;
    Value metadata;
};

class Publishing : public StreamsFixture {
protected:
    using StreamsFixture::StreamsFixture;

    // As an ordinary user he is no longer shown by his role, so publishing needs another reason.
    void loseTheFloor() { model.self().userType = User::USER_TYPE_ISUSER; }

    CameraVideo& localVideo = streams.localVideo;
    // Subscribes before any test publishes, so the counts include the first start.
    Arrivals arrivals{relay, OWN_STREAM};
};

TEST_F(Publishing, IsNeededOfWhomTheRoomShows) {
    EXPECT_TRUE(streams.checkNeedPublishMySelf());
    loseTheFloor();
    // Being a room admin is not enough in this mode; holding the mic is.
    model.self().roomAdmin = 1;
    EXPECT_FALSE(streams.checkNeedPublishMySelf());
    model.live.currentMicUser = makeUser("7");
    EXPECT_TRUE(streams.checkNeedPublishMySelf());

    // Here the mic no longer counts and the wall decides. Until a lookup is set, the answer is no.
    model.room().roomMode = ROOM_MODE_1;
    EXPECT_FALSE(streams.checkNeedPublishMySelf());
    localVideo.setWallLookup([](const QString& id) { return id == "7"; });
    EXPECT_TRUE(streams.checkNeedPublishMySelf());
    // The user still has the mic and is still found on the wall, but neither helps in mode 3 or
    // without a room.
    model.room().roomMode = 3;
    EXPECT_FALSE(streams.checkNeedPublishMySelf());
    model.live.currentRoom = nullptr;
    EXPECT_FALSE(streams.checkNeedPublishMySelf());
}

TEST_F(Publishing, SendsBothMediaWithTheStoredSettingsAndReportsTheLevel) {
    model.settings.videoModeWitdh = 176;
    model.settings.videoModeHeigth = 144;
    localVideo.publishStream();

    ASSERT_TRUE(waitUntil([&] { return arrivals.video && arrivals.audio && media.microphone(0)->activityLevel(); }));
    EXPECT_EQ(streams.devices.currentCam->settings(), (CameraSettings{{176, 144}, 15, 20, 0, 80}));
    EXPECT_EQ(model.self().hasCamera(), 1);
    // The microphone level goes out with the metadata at intervals, so the clock must move before
    // the two can be compared.
    advance(500ms);
    EXPECT_GT(localVideo.localMicActivityLevel(), 0);
    EXPECT_EQ(
        arrivals.metadata,
        Value(Object{{"hasCamera", true}, {"hasMic", true}, {"micActivityLevel", localVideo.localMicActivityLevel()}}));
}

TEST_F(Publishing, ABanOrASwitchHoldsEvenWithoutANewStream) {
    for (const auto flag :
         {&User::limitVideoFlag, &User::publishVideoFlag, &User::limitAudioFlag, &User::publishAudioFlag}) {
        const bool video = flag == &User::limitVideoFlag || flag == &User::publishVideoFlag;
        // The flag decides which counter must stop. For limitVideoFlag, silenced is the video
        // count and other the audio count.
        int& silenced = video ? arrivals.video : arrivals.audio;
        int& other = video ? arrivals.audio : arrivals.video;
        silenced = 0;
        localVideo.publishStream();
        ASSERT_TRUE(waitUntil([&] { return silenced > 0; }));

        model.self().*flag = 1;
        sync();
        // Cleared only after sync, so that packets sent before the flag was set do not count.
        silenced = other = 0;
        // Four packets of the other medium show that the stream still runs; without them a count
        // of 0 would prove nothing.
        ASSERT_TRUE(waitUntil([&] { return other >= 4; }));
        advance(500ms);
        EXPECT_EQ(silenced, 0);
        EXPECT_EQ(arrivals.metadata["hasCamera"], !video);
        EXPECT_EQ(arrivals.metadata["hasMic"], video);
        model.self().*flag = 0;
    }
}

TEST_F(Publishing, ADelayedPublishAsksAgainAndDiesWithTheStay) {
    localVideo.publishStream();
    // Stops the running stream at once and publishes again after exactly 3 seconds: nothing at
    // 2999 ms, the stream at 3000 ms.
    localVideo.restartLater();
    advance(2999ms);
    EXPECT_THAT(liveStreams(), IsEmpty());
    advance(1ms);
    EXPECT_THAT(liveStreams(), ElementsAre(OWN_STREAM));

    localVideo.restartLater();
    // The end of the stay cancels the publish that is waiting.
    core.stay.end();
    advance(3s);
    EXPECT_THAT(liveStreams(), IsEmpty());

    localVideo.restartLater();
    // The floor is lost after the request. The need is checked when the delay ends, so nothing
    // starts and no device is opened.
    loseTheFloor();
    advance(3s);
    EXPECT_THAT(liveStreams(), IsEmpty());
    EXPECT_FALSE(media.isCapturing());
}

TEST_F(Publishing, ARefusedNameIsTriedAgainAfter14Seconds) {
    auto squatter = relay.publish(OWN_STREAM);
    localVideo.publishStream();
    // The retry after 14 seconds is refused as well, because the name is still taken. The next one
    // is due 14 seconds later.
    advance(14s);
    EXPECT_FALSE(localVideo.isPublishing());
    EXPECT_FALSE(media.isCapturing());

    squatter.reset();
    // The subscription has also counted the other publisher's start, so the count begins again
    // here.
    arrivals.publishes = 0;
    advance(13'999ms);
    EXPECT_THAT(liveStreams(), IsEmpty());
    advance(1ms);
    EXPECT_THAT(liveStreams(), ElementsAre(OWN_STREAM));
    advance(12s);
    EXPECT_EQ(arrivals.publishes, 1);
}

TEST_F(Publishing, AdaptsOnlyWhileAskedTo) {
    // Ten frames a second counts as low for the adapter, so the size would step down if it were
    // running.
    model.settings.videoModeFPS = 10;
    localVideo.publishStream();
    ASSERT_TRUE(waitUntil([&] { return arrivals.video > 1; }));
    // Longer than a full low run would need, yet the width stays 320 while adaptation is off.
    advance(70s);
    EXPECT_EQ(model.settings.videoModeWitdh(), 320);

    // Each sample needs a real frame, so this takes many seconds of real time; a busy machine needs more.
    streams.settings.vsaChange(1);
    ASSERT_TRUE(waitUntil(
        [&] {
            advance(500ms);
            return model.settings.videoModeWitdh() == 176;
        },
        120s));
    sync();
    // The first start and one more for the new size.
    EXPECT_EQ(arrivals.publishes, 2);
}

TEST_F(Publishing, AStoredMicrophoneThatIsGoneFallsBackToTheDefault) {
    // Index 9 is too far beyond the list for getEnhancedMic to give a device, so publishing has to
    // fall back by itself.
    model.settings.micIndex = 9;
    localVideo.publishStream();
    EXPECT_TRUE(waitUntil([&] { return arrivals.audio > 0; }));
}

TEST_F(Publishing, ASecondCameraFollowsTheOwnVideoRulesAndItsCell) {
    CloneVideo cell(streams);
    // The part before the suffix is the owner's id. It must match as a whole: 77 is not the own
    // user 7, so nothing is published.
    cell.publishCloneVideo(makeUser("77@_@1"));
    EXPECT_THAT(liveStreams(), IsEmpty());

    Arrivals clone(relay, "web7@_@1_v");
    cell.publishCloneVideo(makeUser("7@_@1"));
    ASSERT_TRUE(waitUntil([&] { return clone.video > 2; }));
    // A second camera sends no sound, and it leaves camera 0 alone.
    EXPECT_EQ(clone.audio, 0);
    EXPECT_FALSE(media.camera(0)->isCapturing());

    // The ban stops the clone's stream and its end starts it again, without another call to the
    // cell.
    model.self().limitVideoFlag = 1;
    EXPECT_THAT(liveStreams(), IsEmpty());
    model.self().limitVideoFlag = 0;
    EXPECT_THAT(liveStreams(), ElementsAre("web7@_@1_v"));
    // Giving the cell to somebody else ends the clone and releases its camera.
    cell.publishCloneVideo(makeUser("8"));
    EXPECT_THAT(liveStreams(), IsEmpty());
    EXPECT_FALSE(media.isCapturing());
}

struct PublishingWithoutCamera : Publishing {
    // No cameras and one microphone, passed through the inherited fixture constructor.
    PublishingWithoutCamera() : Publishing({}, {"tone"}) {}
};

TEST_F(PublishingWithoutCamera, SendsSoundAlone) {
    localVideo.publishStream();
    ASSERT_TRUE(waitUntil([&] { return arrivals.audio > 0; }));
    advance(500ms);
    EXPECT_EQ(arrivals.metadata["hasCamera"], false);
    EXPECT_EQ(model.settings.camIndex(), -1);
}

class Setting : public Publishing {
protected:
    // Every test here starts with a live stream, so its count of starts is already 1.
    Setting() {
        localVideo.publishStream();
        sync();
    }

    DeviceSettings& settings = streams.settings;
};

TEST_F(Setting, ASwitchPublishesAnewAndTellsTheRoom) {
    // The first press sets the flag to 1 and the second back to 0, each with one call to the room.
    for (const int expected : {1, 0}) {
        settings.setPublishVideo();
        const List calls = takeCalls();
        ASSERT_EQ(calls.size(), 1);
        // A call is a list of its name and its arguments; the message sits in the first argument's
        // own list.
        const Value message = calls[0].items()[1].items()[0];
        EXPECT_EQ(message["red5Type"], "publishVideoEvent");
        EXPECT_EQ(message["user"]["publishVideoFlag"], expected);
    }
    // One start from the constructor and one for each of the two presses.
    EXPECT_EQ(arrivals.publishes, 3);

    loseTheFloor();
    localVideo.stopUnlessNeeded();
    // While nothing is published, both changes still tell the room and neither starts a stream.
    // Only the audio change replays the own user.
    settings.pVideoChange(false);
    EXPECT_THAT(replays, IsEmpty());
    settings.pAudioChange(false);
    EXPECT_THAT(replays, ElementsAre("7"));
    EXPECT_EQ(takeCalls().size(), 2);
    EXPECT_THAT(liveStreams(), IsEmpty());
}

TEST_F(Setting, TheCameraSwitchAlternatesAndIsRemembered) {
    for (const int expected : {0, 1}) {
        settings.doubleClickSelfVideo();
        EXPECT_TRUE(media.camera(expected)->isCapturing());
        // The capture moves between two cameras, so 1 - expected is the one that must have
        // stopped.
        EXPECT_FALSE(media.camera(1 - expected)->isCapturing());
        EXPECT_EQ(stored("camIndex"), expected);
    }
    EXPECT_THAT(replays, ElementsAre("7", "7"));
}

TEST_F(Setting, ANewSizeNeedsANewStreamOnlyInACluster) {
    streams.devices.pi = 0;
    settings.whChange(640);
    // The width brings its height along, 640 giving 480, and the running stream goes on with the
    // new size.
    EXPECT_EQ(streams.devices.currentCam->settings(), (CameraSettings{{640, 480}, 15, 20, 2 * 32768, 80}));
    EXPECT_THAT(liveStreams(), ElementsAre(OWN_STREAM));
    EXPECT_EQ(stored("videoModeWitdh"), "");

    model.connections.isCluster = true;
    settings.videoResolution(160);
    EXPECT_EQ(stored("videoModeHeigth"), 120);
    // In a cluster the stream ends at once and returns after 3 seconds, as the second start.
    EXPECT_THAT(liveStreams(), IsEmpty());
    advance(3s);
    EXPECT_EQ(arrivals.publishes, 2);
}

TEST_F(Setting, ValuesReachTheDeviceAndTheStoreButNonsenseDoesNot) {
    // The gain is cut to a whole number, 37.8 to 37, while the volume keeps its fraction.
    settings.gainHSliderRelease(37.8);
    settings.soundHSliderRelease(0.3);
    settings.arChange(44);
    settings.micChange(1);

    // None of these values may replace the good ones above. Microphone 2 is refused here, although
    // getEnhancedMic accepts that index.
    settings.gainHSliderRelease(NaN);
    settings.soundHSliderRelease(NaN);
    settings.arChange(0);
    settings.micChange(2);
    settings.micChange(-2);

    EXPECT_TRUE(media.microphone(1)->isCapturing());
    EXPECT_EQ(media.microphone(1)->settings().gain, 37);
    EXPECT_EQ(media.microphone(1)->settings().format.rate, 44);
    EXPECT_THAT((List{stored("audioGain"), stored("soundVolume"), stored("audioRate"), stored("micIndex")}),
                ElementsAre(37, 0.3, 44, 1));
}

TEST_F(Setting, TheResetStoresTheConfiguredValuesAndLeavesTheSwitches) {
    // Both values move away from the configured 80 and 0 first, so that the reset has something to
    // undo.
    settings.qHSliderRelease(30);
    settings.eqChange(8);
    model.self().publishVideoFlag = 1;

    settings.setDefault();

    EXPECT_THAT((List{stored("videoQuality"), stored("encodeQuality"), stored("videoModeFPS")}),
                ElementsAre(80, 0, 15));
    // The video switch belongs to the user and not to the stored settings, so the reset leaves it
    // on and sends nothing to the room.
    EXPECT_EQ(model.self().publishVideoFlag(), 1);
    EXPECT_THAT(takeCalls(), IsEmpty());
}

} // namespace
} // namespace parlobox
