#pragma once

#include <mutex>
#include <utility>

namespace parlobox::media {

/// A small value that one thread sets and another reads.
template <typename T>
class Guarded {
public:
    explicit Guarded(T value = {}) : m_value(std::move(value)) {}

    T get() const {
        const std::lock_guard lock(m_mutex);
        return m_value;
    }
    void set(T value) { exchange(std::move(value)); }
    T exchange(T value) {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_value, std::move(value));
    }

private:
    mutable std::mutex m_mutex;
    T m_value;
};

} // namespace parlobox::media
