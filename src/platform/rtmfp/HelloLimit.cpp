/*
 * Keeps a budget of answers per host, which refills with time and is spent by each answer allowed.
 * The hash leads to a host's place in the list, whose order decides who is forgotten when the
 * table is full.
 */
#include "platform/rtmfp/HelloLimit.h"

#include <algorithm>

namespace parlobox::rtmfp {

bool HelloLimit::allows(const QHostAddress& source) {
    const Milliseconds now = m_clock.elapsed();
    Budget& budget = budgetOf(source, now);
    // A host with nothing left has one answer again after 125 ms. Fractions carry over, even
    // through refusals.
    budget.answers = std::min<double>(BURST, budget.answers + double((now - budget.at).count()) * PER_SECOND / 1000);
    budget.at = now;
    if (budget.answers < 1)
        return false;
    budget.answers -= 1;
    return true;
}

HelloLimit::Budget& HelloLimit::budgetOf(const QHostAddress& source, Milliseconds now) {
    if (const auto found = m_sources.find(source); found != m_sources.end()) {
        // Moving the node keeps the iterator in `m_sources` valid.
        m_byAge.splice(m_byAge.end(), m_byAge, *found);
        return m_byAge.back();
    }
    if (m_sources.size() >= MAX_SOURCES) {
        m_sources.remove(m_byAge.front().host);
        m_byAge.pop_front();
    }
    m_byAge.push_back({.host = source, .at = now});
    m_sources.insert(source, std::prev(m_byAge.end()));
    return m_byAge.back();
}

} // namespace parlobox::rtmfp
