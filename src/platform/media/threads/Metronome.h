#pragma once

#include "platform/media/threads/Instant.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace parlobox::media {

/// A thread that beats at a steady pace and makes up for beats it missed. Sound has such threads to itself, so that
/// it never waits behind pictures.
class Metronome {
public:
    /// `beat` is given the time at which it was meant to run.
    Metronome(Milliseconds interval, std::function<void(Instant)> beat);
    ~Metronome();

private:
    /// False if it is time to stop instead.
    bool sleepUntil(Instant time);

    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace parlobox::media
