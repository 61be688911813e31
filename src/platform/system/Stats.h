#pragma once

#include <QString>

#include <chrono>

namespace parlobox::stats {

/// What a program reports for being measured from outside. When the environment's PARLOBOX_STATS names a file, each
/// note is appended to it as a line: the steady clock in nanoseconds, the event's name, then its values. Without it a
/// note costs one test of a flag, so callers need not check isOn() unless their values are dear to make. Notes that
/// come within a tenth of a second of the last write are written together, at most a tenth of a second later.
bool isOn();
void note(const char* event, const QString& values = {});

/// The steady clock, which every process on this machine shares, in nanoseconds.
inline qint64 nanoseconds(std::chrono::steady_clock::time_point time) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

} // namespace parlobox::stats
