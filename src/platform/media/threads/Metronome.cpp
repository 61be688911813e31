#include "platform/media/threads/Metronome.h"

#include <algorithm>

namespace parlobox::media {

namespace {
/// After a longer break, such as a suspend, catching up would only produce stale sound.
constexpr Milliseconds MAX_CATCH_UP = 500ms;
} // namespace

Metronome::Metronome(Milliseconds interval, std::function<void(Instant)> beat)
    : m_thread([this, interval, beat = std::move(beat)] {
          for (Instant time = now(); sleepUntil(time); time = std::max(time + interval, now() - MAX_CATCH_UP))
              beat(time);
      }) {}

Metronome::~Metronome() {
    std::unique_lock lock(m_mutex);
    m_stopping = true;
    lock.unlock();
    m_stopped.notify_one();
    m_thread.join();
}

bool Metronome::sleepUntil(Instant time) {
    std::unique_lock lock(m_mutex);
    return !m_stopped.wait_until(lock, time, [this] { return m_stopping; });
}

} // namespace parlobox::media
