#pragma once

#include "platform/system/Clock.h"

#include <optional>

namespace parlobox {

/// Lets a request through at most once in three seconds, so that an impatient user cannot flood the room.
class RepeatGuard {
public:
    bool admit(const Clock& clock) {
        if (m_last && clock.elapsed() - *m_last < 3000ms)
            return false;
        m_last = clock.elapsed();
        return true;
    }

private:
    std::optional<Milliseconds> m_last;
};

} // namespace parlobox
