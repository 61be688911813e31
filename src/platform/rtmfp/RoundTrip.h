#pragma once

#include "platform/rtmfp/Packet.h"

namespace parlobox::rtmfp {

/// Measures the round trip from echoed time stamps, and says how long an acknowledgement may take.
class RoundTrip {
public:
    /// Every packet gets a time stamp, because some peers ignore those without one.
    void stamp(Packet& packet, Milliseconds now);
    void observe(const Packet& packet, Milliseconds now);

    Milliseconds timeout() const { return m_timeout; }
    /// How long after it was sent a packet that the far end acknowledges at once has surely been lost, once the round
    /// trip is known.
    std::optional<Milliseconds> surelyLostAfter() const;
    void backOff();

private:
    void addSample(Milliseconds sample);

    std::optional<quint16> m_farTimestamp;
    Milliseconds m_farTimestampAt{0};
    std::optional<quint16> m_lastEchoSent;
    std::optional<quint16> m_lastEchoSeen;
    std::optional<Milliseconds> m_smoothed;
    Milliseconds m_variation{0};
    Milliseconds m_timeout = 3s;
};

} // namespace parlobox::rtmfp
