/*
 * Passes pictures and sound between our media code and ffmpeg through an nginx server, in both
 * directions and for a range of codecs. One way, ffmpeg decodes what a Sender publishes into a
 * picture and raw samples, which are examined after it exits. The other way, a Receiver plays what
 * ffmpeg encodes and is polled while the stream runs. Since lossy codecs rule out an exact
 * comparison, sound is judged by its level at the expected tone against that at 700 Hz.
 */
#include "platform/media/Microphone.h"
#include "tests/support/NginxRtmp.h"
#include "tests/support/Testing.h"
#include "tests/support/media/FrameNumber.h"
#include "tests/support/media/StreamEnds.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

// An independent encoder and decoder on either side of an independent server: what we send must mean the same to
// them as to us, in every codec that both know.

namespace parlobox {
namespace {

// In hertz. ffmpeg is told to produce it in one direction, and what the Sender publishes must
// contain it in the other.
constexpr double TONE = 440;

/// Runs ffmpeg without blocking the event loop, which keeps our own end of the stream going.
class FfmpegRun {
public:
    explicit FfmpegRun(const QStringList& arguments) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start("ffmpeg", QStringList{"-nostdin", "-v", "error"} + arguments);
    }
    // The encoder's test ends as soon as it has seen and heard enough, often long before ffmpeg's
    // 30 seconds are over.
    ~FfmpegRun() {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool awaitEnd() {
        return waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, 60s);
    }

private:
    QProcess m_process;
};

struct OurCodec {
    const char* name;
    SoundCodec codec;
};

// GoogleTest finds this by its argument's type, and PrintToStringParamName makes the test's name
// from it, so a name may hold only letters, digits and underscores.
void PrintTo(const OurCodec& codec, std::ostream* out) {
    *out << codec.name;
}

class WhatWePublish : public testing::TestWithParam<OurCodec> {
protected:
    NginxRtmp nginx;
    QTemporaryDir folder;
};

TEST_P(WhatWePublish, FfmpegDecodesToOurPictureAndTone) {
    Sender ann(nginx.url("live"), "ann");
    ann.engine.microphone()->setSettings({.format = {.codec = GetParam().codec}});
    // With "-update 1" ffmpeg overwrites this one file with each picture, so the last one remains.
    const QString picture = folder.filePath("last.png");
    const QString sound = folder.filePath("sound.raw");
    // With one channel, this is also the number of samples in a second.
    constexpr int RATE = 16000;

    // Each output has its own end.
    FfmpegRun decoder({"-analyzeduration",
                       "3000000",
                       "-i",
                       nginx.url("live/ann"),
                       "-map",
                       "0:v",
                       "-t",
                       "4",
                       "-vf",
                       "scale=320:240",
                       "-update",
                       "1",
                       picture,
                       "-map",
                       "0:a",
                       "-t",
                       "4",
                       "-ac",
                       "1",
                       "-ar",
                       QString::number(RATE),
                       "-f",
                       "f32le",
                       sound});

    // The Sender does not stop by itself; ffmpeg ends because each output is limited to four
    // seconds. Only then are both files complete.
    ASSERT_TRUE(decoder.awaitEnd());
    EXPECT_TRUE(readFrameNumber(QImage(picture)).has_value());
    const QByteArray bytes = readFile(sound);
    // A view into bytes, which must outlive it. The samples are read as they stand, so f32le has
    // to match the machine's own float.
    const media::SampleSpan samples(reinterpret_cast<const float*>(bytes.constData()),
                                    size_t(bytes.size()) / sizeof(float));
    // Taking the last 16,000 samples needs at least that many; four full seconds would give
    // 64,000.
    ASSERT_GT(samples.size(), size_t(RATE));
    // The last second, well clear of how the decoder began.
    const media::SampleSpan last = samples.last(RATE);
    // The tone swells and fades, and Speex smooths it further.
    const double level = toneLevel(last, TONE, RATE);
    // The first bound rules out silence, the second noise spread over all pitches: at a level of
    // 0.02, 700 Hz must stay below 0.005.
    EXPECT_GT(level, 0.02);
    EXPECT_LT(toneLevel(last, 700, RATE), level / 4);
}

INSTANTIATE_TEST_SUITE_P(, WhatWePublish,
                         testing::Values(OurCodec{"Nellymoser", SoundCodec::Nellymoser},
                                         OurCodec{"Speex", SoundCodec::Speex}, OurCodec{"Pcma", SoundCodec::Pcma},
                                         OurCodec{"Pcmu", SoundCodec::Pcmu}),
                         testing::PrintToStringParamName());

// The codecs go by the names of ffmpeg's encoders. The rate serves both the generated tone and the
// encoded sound.
struct TheirCodecs {
    const char* video;
    const char* audio;
    int rate;
};

// The rate is not part of the name, so two entries that differ only in rate would give two tests
// the same name.
void PrintTo(const TheirCodecs& codecs, std::ostream* out) {
    *out << codecs.video << '_' << codecs.audio;
}

class WhatFfmpegPublishes : public testing::TestWithParam<TheirCodecs> {
protected:
    NginxRtmp nginx;
};

TEST_P(WhatFfmpegPublishes, WeShowAndHear) {
    const TheirCodecs& codecs = GetParam();
    // Starts before the encoder and asks for the name under which ffmpeg will publish.
    Receiver bob(nginx.url("live"), "ffmpeg");
    const QString rate = QString::number(codecs.rate);
    // "-re" holds ffmpeg to real time; without it, the 30 seconds would be sent as fast as they
    // can be encoded. Ten frames to a group at ten a second put a keyframe in every second, so a
    // player need not wait long for one.
    FfmpegRun encoder({"-re",
                       "-f",
                       "lavfi",
                       "-i",
                       "testsrc2=size=320x240:rate=10",
                       "-f",
                       "lavfi",
                       "-i",
                       QString("sine=frequency=%1:sample_rate=%2").arg(TONE).arg(rate),
                       "-t",
                       "30",
                       "-c:v",
                       codecs.video,
                       "-g",
                       "10",
                       "-c:a",
                       codecs.audio,
                       "-ar",
                       rate,
                       "-ac",
                       "1",
                       "-f",
                       "flv",
                       nginx.url("live/ffmpeg")});

    // More than ten frames means over a second of video, and so more than a single keyframe
    // decoded.
    EXPECT_TRUE(waitUntil([&] { return bob.player.counters().framesShown > 10; }, 30s));
    EXPECT_TRUE(waitUntil([&] { return bob.listener.level(TONE) > 0.05; }, 30s));
    // Read only once the tone has been heard, since silence would pass as well.
    EXPECT_LT(bob.listener.level(700), 0.02);
}

// The rates follow what FLV allows: Speex at 16,000 and G.711 at 8,000. Nellymoser is tried at two
// rates.
INSTANTIATE_TEST_SUITE_P(, WhatFfmpegPublishes,
                         testing::Values(TheirCodecs{"libx264", "aac", 44100}, TheirCodecs{"flv", "libmp3lame", 44100},
                                         TheirCodecs{"flashsv", "nellymoser", 16000},
                                         TheirCodecs{"flashsv2", "libspeex", 16000},
                                         TheirCodecs{"libx264", "pcm_alaw", 8000},
                                         TheirCodecs{"flv", "pcm_mulaw", 8000},
                                         TheirCodecs{"flv", "nellymoser", 11025}),
                         testing::PrintToStringParamName());

} // namespace
} // namespace parlobox
