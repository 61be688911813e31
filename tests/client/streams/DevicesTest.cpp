/*
 * Tests how a camera and a microphone are chosen by index, which settings they receive, and how
 * the capture size follows the frame rate. A choice also writes the index back to the model's
 * settings, so the tests check the returned device, the current device and the stored index
 * together. The adaptation tests feed frame rates to the adapter by hand, which makes the length
 * of each run exact.
 */
#include "client/streams/QualityAdapter.h"
#include "client/streams/VideoModes.h"
#include "platform/media/Camera.h"
#include "platform/media/Microphone.h"
#include "tests/support/streams/StreamsFixture.h"

namespace parlobox {
namespace {

class DeviceChoosing : public StreamsFixture {};

TEST_F(DeviceChoosing, NeverTakesTheScreenCaptureCamera) {
    struct Case {
        QStringList cameras;
        int asked;
        int camIndex;
        const char* taken;
    };
    const QString screen = "pattern:VQMScrCap";
    // Each row gives the cameras, the index asked for, the index stored afterwards and the camera
    // taken. Index 5 of two cameras falls back to 0, and -1 skips the screen camera and gives 1.
    // With the screen camera alone nothing is taken and the index stays as asked.
    for (const Case& c : std::vector<Case>{{{"pattern:A", "pattern:B"}, 1, 1, "B"},
                                           {{"pattern:A", "pattern:B"}, 5, 0, "A"},
                                           {{"pattern:A", screen}, 1, 0, "A"},
                                           {{screen, "pattern:B"}, -1, 1, "B"},
                                           {{screen}, -1, -1, ""},
                                           {{screen}, 0, 0, ""},
                                           {{}, 1, -1, ""}}) {
        SCOPED_TRACE(testing::PrintToString(c.cameras.join(' ')) + " at " + std::to_string(c.asked));
        MediaEngine engine({.cameras = c.cameras, .useSystemDevices = false});
        // Every case gets its own engine and devices, so no current camera carries over; the model
        // is shared.
        Devices devices(core, engine);
        const Camera* camera = devices.getCamera(c.asked);
        EXPECT_EQ(camera ? camera->name() : "", c.taken);
        EXPECT_EQ(devices.currentCam, camera);
        EXPECT_EQ(model.settings.camIndex(), c.camIndex);
    }
}

TEST_F(DeviceChoosing, AMicrophoneJustBeyondTheListIsTheDefaultOne) {
    Devices& devices = streams.devices;
    // Index 2 gives the default microphone and is stored as 2. Index 3 gives null and leaves
    // microphone 1 current and stored.
    EXPECT_EQ(devices.getEnhancedMic(2), media.microphone());
    EXPECT_EQ(model.settings.micIndex(), 2);

    EXPECT_EQ(devices.getEnhancedMic(1), media.microphone(1));
    EXPECT_EQ(devices.getEnhancedMic(3), nullptr);
    EXPECT_EQ(devices.currentMic, media.microphone(1));
    EXPECT_EQ(model.settings.micIndex(), 1);
}

TEST_F(DeviceChoosing, TheMicrophoneGetsTheStoredSettings) {
    model.settings.audioGain = 70;
    model.settings.silenceLevel = 12;
    using enum SoundCodec;
    for (const auto& [name, codec] :
         {std::pair("NELLYMOSER", Nellymoser), {"PCMA", Pcma}, {"PCMU", Pcmu}, {"SPEEX", Speex}, {"", Speex}}) {
        // The name is stored before the call because getEnhancedMic applies the stored settings to
        // the device. Noise suppression is -30 for Speex and 0 for the other codecs.
        model.settings.micCodec = name;
        const MicrophoneSettings settings = streams.devices.getEnhancedMic()->settings();
        EXPECT_EQ(settings.format.codec, codec) << name;
        EXPECT_EQ(settings.format.rate, 22);
        EXPECT_EQ(settings.noiseSuppressionLevel, codec == Speex ? -30 : 0);
        EXPECT_EQ(settings.gain, 70);
        EXPECT_EQ(settings.silenceLevel, 12);
        EXPECT_EQ(settings.echoPath, 128ms);
    }
}

TEST(VideoModes, TheLadderEndsAtItsEndsAndAnyOtherWidthIs320) {
    // A step beyond either end returns the end itself. A width that is not on the ladder, such as
    // 500, becomes 320 whichever way the step goes.
    EXPECT_EQ(getDownVideoModeWidth(160), 160);
    EXPECT_EQ(getUpVideoModeWidth(1920), 1920);
    EXPECT_EQ(getDefaultVideoModeHeight(getDownVideoModeWidth(1920)), 720);
    for (const auto snap : {getDefaultVideoModeWidth, getUpVideoModeWidth, getDownVideoModeWidth})
        EXPECT_EQ(snap(500), 320);
}

class Adaptation : public StreamsFixture {
protected:
    // The camera must be chosen first, because camera() dereferences the current one.
    Adaptation() { streams.devices.getCamera(); }

    /// How often the capture size changed.
    int feed(int samples, double fps) {
        int changes = 0;
        while (samples-- > 0)
            changes += adapter.sample(fps);
        return changes;
    }

    const CameraSettings& camera() const { return streams.devices.currentCam->settings(); }

    // The adapter keeps its counts between calls of feed, so a run can be split: 59 samples and
    // then one more make 60.
    QualityAdapter adapter{streams.devices, model.settings};
};

TEST_F(Adaptation, StepsDownToTheSmallestSize) {
    // The 60th low sample in a row causes the step. Another 600 samples bring only one more, to
    // 160 by 120, where the ladder ends.
    EXPECT_EQ(feed(59, 10), 0);
    EXPECT_EQ(feed(1, 10), 1);
    EXPECT_EQ(camera().size, QSize(176, 144));
    EXPECT_EQ(feed(600, 3), 1);
    EXPECT_EQ(camera().size, QSize(160, 120));
    EXPECT_EQ(model.settings.videoModeHeigth(), 120);
}

TEST_F(Adaptation, AHighSampleOrEightMiddlingOnesBreakALowRun) {
    // One sample of 18 ends a run of 59, and so do eight of 10.5. Seven of 17.9 do not, so the
    // next low sample is the 60th and causes the step.
    EXPECT_EQ(feed(59, 10) + feed(1, 18), 0);
    EXPECT_EQ(feed(59, 10), 0);
    EXPECT_EQ(feed(8, 10.5), 0);
    EXPECT_EQ(feed(59, 10), 0);
    EXPECT_EQ(feed(7, 17.9), 0);
    EXPECT_EQ(feed(1, 10), 1);
}

TEST_F(Adaptation, CapsAfterRecoveringThenLiftsTheCapAndStepsUpTo320) {
    for (const double recovered : {18.0, 15.0}) {
        feed(60, 5);
        // After the step down, the 90th recovered sample sets the cap: 32768 * 3 / 4 = 24576.
        // After 89 the bandwidth is still 0.
        feed(89, recovered);
        EXPECT_EQ(camera().bandwidth, 0);
        feed(1, recovered);
        EXPECT_EQ(camera().bandwidth, 32768 * 3 / 4);

        // The next low run lifts the cap instead of changing the size. The 900 good samples then
        // bring one step up, so the second round starts from 320 by 240 as well.
        EXPECT_EQ(feed(60, 5), 0);
        EXPECT_EQ(camera().bandwidth, 0);
        EXPECT_EQ(feed(900, 20), 1);
        EXPECT_EQ(camera().size, QSize(320, 240));
    }
}

} // namespace
} // namespace parlobox
