/*
 * Turns echoed time stamps into a smoothed round trip, its variation and a timeout. observe()
 * stores the far end's stamp for stamp() to echo, and takes a sample from each new echo of ours.
 * Stamps are 16-bit ticks, so sums and differences wrap.
 */
#include "platform/rtmfp/RoundTrip.h"

#include <algorithm>

namespace parlobox::rtmfp {

namespace {

/// Half the range of a time stamp: anything older would be ambiguous.
constexpr Milliseconds MAX_AGE = 128s;
constexpr Milliseconds FAR_ACK_DELAY = 200ms;
/// The far end's time to acknowledge what it acknowledges at once, with the time stamps' coarse ticks.
constexpr Milliseconds IMMEDIATE_ACK_SLACK = 10ms;
constexpr Milliseconds MIN_TIMEOUT = 250ms;
constexpr Milliseconds MAX_BACKOFF = 10s;

} // namespace

void RoundTrip::stamp(Packet& packet, Milliseconds now) {
    packet.timestamp = timestampAt(now);
    if (!m_farTimestamp || now - m_farTimestampAt > MAX_AGE)
        return;
    // Adding the ticks we held the stamp keeps our delay out of the far end's sample: 65530 held
    // for 10 ticks is echoed as 4.
    const auto echo = static_cast<quint16>(*m_farTimestamp + timestampAt(now - m_farTimestampAt));
    if (m_lastEchoSent != echo)
        packet.timestampEcho = m_lastEchoSent = echo;
}

void RoundTrip::observe(const Packet& packet, Milliseconds now) {
    if (packet.timestamp && packet.timestamp != m_farTimestamp) {
        m_farTimestamp = packet.timestamp;
        m_farTimestampAt = now;
    }
    if (packet.timestampEcho && packet.timestampEcho != m_lastEchoSeen) {
        m_lastEchoSeen = packet.timestampEcho;
        const Milliseconds sample = static_cast<quint16>(timestampAt(now) - *packet.timestampEcho) * TIMESTAMP_TICK;
        if (sample <= MAX_AGE)
            addSample(sample);
    }
}

std::optional<Milliseconds> RoundTrip::surelyLostAfter() const {
    if (!m_smoothed)
        return std::nullopt;
    return *m_smoothed + 4 * m_variation + IMMEDIATE_ACK_SLACK;
}

void RoundTrip::backOff() {
    // A timeout that is already above the cap stays as it is. From 3 s, the steps are 4242 ms,
    // 5998 ms and so on up to 10 s.
    m_timeout = std::max(m_timeout, std::min(m_timeout * 1414 / 1000, MAX_BACKOFF));
}

void RoundTrip::addSample(Milliseconds sample) {
    // The variation needs the old average, so it comes first. Samples of 80 and then 120 ms give
    // an average of 80, then 85, and a variation of 40 both times.
    m_variation = m_smoothed ? (3 * m_variation + std::chrono::abs(*m_smoothed - sample)) / 4 : sample / 2;
    m_smoothed = m_smoothed ? (7 * *m_smoothed + sample) / 8 : sample;
    m_timeout = std::max(*m_smoothed + 4 * m_variation + FAR_ACK_DELAY, MIN_TIMEOUT);
}

} // namespace parlobox::rtmfp
