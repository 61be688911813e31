/*
 * Keeps the ranges apart, with at least one missing number between them; the initial range at 0
 * means a range at or before any number exists.
 */
#include "platform/rtmfp/SequenceSet.h"

#include <algorithm>

namespace parlobox::rtmfp {

void SequenceSet::add(quint64 first, quint64 last) {
    auto range = std::prev(m_ranges.upper_bound(first));
    if (range->second + 1 < first)
        range = m_ranges.emplace(first, last).first;
    range->second = std::max(range->second, last);
    // Adding 4 to 0-3 and 5-6 leaves 0-6.
    for (auto next = std::next(range); next != m_ranges.end() && next->first <= range->second + 1;) {
        range->second = std::max(range->second, next->second);
        next = m_ranges.erase(next);
    }
}

bool SequenceSet::contains(quint64 number) const {
    return number <= std::prev(m_ranges.upper_bound(number))->second;
}

} // namespace parlobox::rtmfp
