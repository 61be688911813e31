/*
 * Measures the sound that an engine's mixer puts out. A tap on the mixer gathers samples, and
 * recent() moves them into a buffer that it trims to the newest half second. toneLevel and
 * loudness are free functions that reduce such a stretch of samples to one number.
 */
#include "tests/support/media/Listener.h"

#include "platform/media/MediaEngine.h"
#include "platform/media/sound/Mixer.h"
#include "platform/media/sound/SoundPipe.h"

#include <cmath>
#include <numbers>
#include <numeric>

namespace parlobox {

using namespace media;

namespace {

constexpr Milliseconds WINDOW = 500ms;

/// Goertzel's algorithm.
double amplitude(SampleSpan samples, double cyclesPerSample) {
    const double factor = 2 * std::cos(2 * std::numbers::pi * cyclesPerSample);
    double last = 0;
    double beforeLast = 0;
    for (const float sample : samples) {
        const double next = sample + factor * last - beforeLast;
        beforeLast = last;
        last = next;
    }
    const double power = last * last + beforeLast * beforeLast - factor * last * beforeLast;
    // A sine of amplitude A over N samples has a power near (A * N / 2) squared, so this scaling
    // gives A back. Rounding can leave a tiny negative power, hence the abs.
    return 2 * std::sqrt(std::abs(power)) / static_cast<double>(samples.size());
}

} // namespace

double toneLevel(SampleSpan samples, double hertz, int rate) {
    // In short pieces, since a gap in a stream shifts the phase of what follows.
    const size_t piece = samplesIn(50ms, rate);
    const size_t pieces = samples.size() / piece;
    // Samples after the last whole piece are left out, and with less than one piece the mean stays
    // 0.
    double mean = 0;
    for (size_t i = 0; i < pieces; ++i)
        mean += amplitude(samples.subspan(i * piece, piece), hertz / rate) / static_cast<double>(pieces);
    return mean;
}

double loudness(SampleSpan samples) {
    const double energy = std::inner_product(samples.begin(), samples.end(), samples.begin(), 0.0);
    return samples.empty() ? 0 : std::sqrt(energy / static_cast<double>(samples.size()));
}

Listener::Listener(MediaEngine& engine) : m_tap(engine.mixer().tap(WINDOW)) {}

SampleSpan Listener::recent() {
    append(m_recent, m_tap->read());
    if (m_recent.size() < samplesIn(WINDOW))
        return {};
    dropFront(m_recent, m_recent.size() - samplesIn(WINDOW));
    return m_recent;
}

} // namespace parlobox
