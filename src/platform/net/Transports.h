#pragma once

#include "platform/rtmp/Transport.h"

class QUrl;

namespace parlobox {

class Clock;

/// Starts the transport that the address's scheme names; null for an address that we cannot use.
rtmp::TransportPtr openTransport(const QUrl& url, Clock& clock);

} // namespace parlobox
