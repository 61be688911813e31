#include "platform/media/capture/VoiceEncoder.h"

#include <gtest/gtest.h>

#include <limits>

namespace parlobox::media {
namespace {

// A sound server or a file can hand over samples that are no number. Casting one is undefined, which the sanitizers
// stop at, and it must not sound as a click either.
TEST(VoiceEncoder, SamplesThatAreNoNumberAreSilence) {
    for (const SoundCodec codec : {SoundCodec::Nellymoser, SoundCodec::Speex}) {
        MicrophoneSettings settings;
        settings.format.codec = codec;
        settings.echoPath = 100ms;
        VoiceEncoder encoder(settings);
        const Samples broken(samplesIn(200ms), std::numeric_limits<float>::quiet_NaN());
        const Samples heard(samplesIn(200ms), 0.5F);

        EXPECT_FALSE(encoder.encode(broken, broken, now()).empty());
        EXPECT_EQ(encoder.activityLevel(), 0);
        encoder.encode(heard, broken, now());
        EXPECT_GT(encoder.activityLevel(), 0);
    }
}

} // namespace
} // namespace parlobox::media
