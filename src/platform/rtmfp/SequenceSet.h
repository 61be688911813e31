#pragma once

#include <QtGlobal>

#include <map>

namespace parlobox::rtmfp {

/// The sequence numbers seen in a flow, as ranges. They count from 1, so 0 is always in the set.
class SequenceSet {
public:
    /// No flow gets this far, and sums of numbers below it cannot overflow.
    static constexpr quint64 LIMIT = quint64{1} << 62;

    void add(quint64 first, quint64 last);
    bool contains(quint64 number) const;
    /// The number up to which nothing is missing.
    quint64 cumulative() const { return m_ranges.begin()->second; }
    std::size_t gaps() const { return m_ranges.size() - 1; }
    /// First number to last number.
    const std::map<quint64, quint64>& ranges() const { return m_ranges; }

private:
    std::map<quint64, quint64> m_ranges{{0, 0}};
};

} // namespace parlobox::rtmfp
