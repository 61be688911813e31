/*
 * Sums up repeated measurements of one figure by median and range; without values, each of the
 * three is NaN.
 */
#include "bench/support/Samples.h"

#include <algorithm>
#include <cmath>

namespace parlobox::bench {

double Samples::median() const {
    if (m_values.empty())
        return std::nan("");
    // Sorts a copy, so values() keeps the order of the runs.
    std::vector<double> sorted = m_values;
    std::ranges::sort(sorted);
    const size_t middle = sorted.size() / 2;
    // Of four values, those at indices 1 and 2 are averaged; of three, index 1 is taken.
    return sorted.size() % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

double Samples::min() const {
    return m_values.empty() ? std::nan("") : std::ranges::min(m_values);
}

double Samples::max() const {
    return m_values.empty() ? std::nan("") : std::ranges::max(m_values);
}

QString Samples::describe() const {
    if (m_values.size() < 2)
        return QString::number(median(), 'f', 3);
    return QString("%1 (%2 to %3, %4 runs)")
        .arg(median(), 0, 'f', 3)
        .arg(min(), 0, 'f', 3)
        .arg(max(), 0, 'f', 3)
        .arg(m_values.size());
}

} // namespace parlobox::bench
