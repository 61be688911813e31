#pragma once

#include "platform/media/sound/Samples.h"

#include <memory>

namespace parlobox {

class MediaEngine;
namespace media {
class SoundPipe;
}

/// The amplitude of one frequency in `samples`. A "tone" microphone gives about 0.15, and other sound under 0.005.
double toneLevel(media::SampleSpan samples, double hertz, int rate = media::MIX_RATE);
/// The root of the mean square.
double loudness(media::SampleSpan samples);

/// Hears an engine's mixed output: `waitUntil([&] { return listener.hears(440); })`.
class Listener {
public:
    explicit Listener(MediaEngine& engine);

    /// The last half second, which is one swell of a "tone" microphone; empty until that much has been heard.
    media::SampleSpan recent();
    double level(double hertz) { return toneLevel(recent(), hertz); }
    bool hears(double hertz) { return level(hertz) > 0.02; }
    bool hearsSilence() { return !recent().empty() && loudness(m_recent) == 0; }

private:
    std::shared_ptr<media::SoundPipe> m_tap;
    media::Samples m_recent;
};

} // namespace parlobox
