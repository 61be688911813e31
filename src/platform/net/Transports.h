#pragma once

#include "platform/rtmp/Transport.h"

class QUrl;

namespace parlobox {

namespace rtmfp {
struct Identity;
}

class Clock;

/// Starts the transport that the address's scheme names; null for an address that we cannot use. An "rtmfp" link
/// shows `identity`, or a new peer id when there is none.
rtmp::TransportPtr openTransport(const QUrl& url, Clock& clock, const rtmfp::Identity* identity = nullptr);

} // namespace parlobox
