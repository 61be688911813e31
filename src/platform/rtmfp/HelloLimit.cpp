#include "platform/rtmfp/HelloLimit.h"

#include <algorithm>

namespace parlobox::rtmfp {

bool HelloLimit::allows(const QHostAddress& source) {
    const Milliseconds now = m_clock.elapsed();
    auto found = m_sources.find(source);
    if (found == m_sources.end()) {
        if (m_sources.size() >= MAX_SOURCES)
            forgetRefilled(now);
        if (m_sources.size() >= MAX_SOURCES)
            return false;
        found = m_sources.insert(source, {.answers = BURST, .at = now});
    }
    refill(*found, now);
    if (found->answers < 1)
        return false;
    found->answers -= 1;
    return true;
}

void HelloLimit::refill(Budget& budget, Milliseconds now) const {
    budget.answers = std::min<double>(BURST, budget.answers + double((now - budget.at).count()) * PER_SECOND / 1000);
    budget.at = now;
}

/// A host whose budget is whole again is as good as new. A flood from many forged hosts could make this run for
/// every hello, so it runs at most once a second.
void HelloLimit::forgetRefilled(Milliseconds now) {
    if (m_lastSweep && now - *m_lastSweep < 1s)
        return;
    m_lastSweep = now;
    m_sources.removeIf([&](QHash<QHostAddress, Budget>::iterator entry) {
        refill(entry.value(), now);
        return entry->answers >= BURST;
    });
}

} // namespace parlobox::rtmfp
