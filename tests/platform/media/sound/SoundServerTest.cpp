#include "devserver/media/MediaServer.h"
#include "devserver/media/VideoApplication.h"
#include "platform/media/Microphone.h"
#include "tests/support/Ffmpeg.h"
#include "tests/support/Testing.h"
#include "tests/support/media/PrivatePulseAudio.h"
#include "tests/support/media/StreamEnds.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

// Real sound output and capture, on a sound server of the test's own whose microphone hears its speaker: whatever a
// client plays comes back into its microphone as a perfect echo.

namespace parlobox {
namespace {

constexpr double TONE = 440;

bool soundServerStarted = false;

/// One for the whole process, which can be pointed at a sound server only once.
PrivatePulseAudio& soundServer() {
    static PrivatePulseAudio server;
    soundServerStarted = true;
    return server;
}

/// Ends the sound server while the program still lives, and lets Qt's sound engine take in the loss. Ended among the
/// statics at exit, the server's loss reached that engine when parts of the program were already gone, and the
/// process now and then crashed after its tests had passed.
class SoundServerEnd : public testing::Environment {
public:
    void TearDown() override {
        if (!soundServerStarted)
            return;
        soundServer().kill();
        QTest::qWait(300);
    }
};

const testing::Environment* const soundServerEnd = testing::AddGlobalTestEnvironment(new SoundServerEnd);

/// A client on the real devices: it plays ann through the speaker and publishes its microphone as "room".
struct RoomEnd : StreamEnd {
    explicit RoomEnd(const QString& url) : StreamEnd(url, {.cameras = {"pattern:room"}}) {
        player.setVolume(1);
        viewer.attach(&player);
        QObject::connect(&viewer, &VideoViewer::frameChanged, &viewer, [this] { viewer.frame(); });
        incoming.play("ann");
        publisher.attachCamera(engine.camera());
        publisher.attachMicrophone(loopback());
        stream.publish("room");
    }

    Microphone* loopback() {
        return engine.microphone(int(engine.microphoneNames().indexOf(PrivatePulseAudio::MICROPHONE_NAME)));
    }
    void setEchoPath(Milliseconds path) {
        MicrophoneSettings settings = loopback()->settings();
        settings.echoPath = path;
        loopback()->setSettings(settings);
    }

    NetStream incoming{connection};
    StreamPlayer player{engine, incoming};
    VideoViewer viewer;
    StreamPublisher publisher{engine, stream};
};

class SoundServer : public testing::Test {
protected:
    SoundServer() {
        soundServer();
        server.addApplication("live", application);
        EXPECT_TRUE(server.listen());
    }

    QString url() const { return QString("rtmp://127.0.0.1:%1/live").arg(server.port()); }

    /// The loudest that anything comes back within `span`.
    static double loudestEcho(Receiver& listener, Milliseconds span) {
        double loudest = 0;
        (void)waitUntil(
            [&] {
                loudest = std::max(loudest, loudness(listener.listener.recent()));
                return false;
            },
            span);
        return loudest;
    }

    ManualClock clock;
    devserver::VideoApplication application;
    devserver::MediaServer server{clock};
};

TEST_F(SoundServer, EchoCancellingRemovesMoreThan25DecibelsOfWhatComesBack) {
    // Noise, since an adaptive filter learns little from a single tone.
    const QTemporaryDir folder;
    QFile noise(folder.filePath("noise.wav"));
    ASSERT_TRUE(noise.open(QIODevice::WriteOnly));
    noise.write(makeMedia("wav", "-f lavfi -i anoisesrc=color=pink:amplitude=0.3:duration=120 -ar 44100 -ac 1"));
    noise.close();
    Sender ann(url(), "ann", {.cameras = {"pattern"}, .microphones = {noise.fileName()}, .useSystemDevices = false});
    RoomEnd room(url());
    ASSERT_NE(room.loopback(), nullptr) << room.engine.microphoneNames().join(", ").toStdString();
    Receiver carol(url(), "room");
    ASSERT_TRUE(waitUntil([&] { return loudness(carol.listener.recent()) > 0.02; }, 20s));
    const double echo = loudestEcho(carol, 3s);

    // The echo path that the client asks for.
    room.setEchoPath(128ms);

    const double wanted = echo * std::pow(10, -25 / 20.0);
    double residue = echo;
    for (int second = 0; second < 30 && residue >= wanted; ++second)
        residue = loudestEcho(carol, 1s);
    EXPECT_LT(residue, wanted) << "echo " << echo;
    // And it stays away.
    EXPECT_LT(loudestEcho(carol, 3s), wanted);
}

TEST_F(SoundServer, WhatIsPlayedComesBackThroughTheMicrophone) {
    Sender ann(url(), "ann");
    RoomEnd room(url());
    ASSERT_NE(room.loopback(), nullptr) << room.engine.microphoneNames().join(", ").toStdString();
    Receiver carol(url(), "room");

    EXPECT_TRUE(waitUntil([&] { return carol.listener.level(TONE) > 0.08; }, 20s));
    EXPECT_EQ(soundServer().recordingStreams(), 1);
    room.publisher.attachMicrophone(nullptr);
    EXPECT_TRUE(waitUntil([&] { return soundServer().recordingStreams() == 0; }));
}

TEST_F(SoundServer, TheLessonGoesOnWhenTheServerDiesAndWithoutOne) {
    Sender ann(url(), "ann");
    RoomEnd room(url());
    Receiver carol(url(), "room");
    ASSERT_TRUE(waitUntil([&] { return carol.listener.hears(TONE); }, 20s));

    soundServer().kill();

    // The room still sees and mixes ann, and still sends its own picture.
    Listener mix(room.engine);
    EXPECT_TRUE(waitUntil([&] { return mix.hears(TONE); }));
    EXPECT_TRUE(carol.seesPatternMove());
    const qint64 shown = room.player.counters().framesShown;
    EXPECT_TRUE(waitUntil([&] { return room.player.counters().framesShown > shown + 5; }));

    // A client that starts now gets no sound from its microphone, and publishes its camera.
    Sender late(url(), "late", {.cameras = {"pattern:late"}});
    Receiver dave(url(), "late");
    EXPECT_TRUE(dave.seesPatternMove());

    soundServer().start();
}

} // namespace
} // namespace parlobox
