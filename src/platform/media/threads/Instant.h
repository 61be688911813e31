#pragma once

#include "platform/system/Clock.h"

#include <chrono>

namespace parlobox::media {

/// Media runs on real time, whatever Clock the logic was given: a sound card cannot be made to wait.
using Instant = std::chrono::steady_clock::time_point;

inline Instant now() {
    return std::chrono::steady_clock::now();
}

} // namespace parlobox::media
