/*
 * Keeps a time that moves only when advanced, and runs the actions that fall due on the way in
 * order of time.
 */
#include "tests/support/ManualClock.h"

namespace parlobox {

void ManualClock::after(Milliseconds delay, QObject* owner, std::function<void()> action) {
    m_pending.emplace(m_elapsed + std::max(delay, 0ms), Pending{owner, std::move(action)});
}

void ManualClock::advance(Milliseconds span, const std::function<void()>& afterEach) {
    const auto end = m_elapsed + span;
    while (!m_pending.empty() && m_pending.begin()->first <= end) {
        m_elapsed = m_pending.begin()->first;
        while (!m_pending.empty() && m_pending.begin()->first == m_elapsed) {
            // Taken out before it runs, since the action may schedule more. One added with no
            // delay still runs in this round, before afterEach.
            const Pending due = std::move(m_pending.extract(m_pending.begin()).mapped());
            if (due.owner)
                due.action();
        }
        if (afterEach)
            afterEach();
    }
    m_elapsed = end;
}

} // namespace parlobox
