/*
 * Follows a growing stats file and answers questions about its events. Every query first reads
 * what was appended, so answers change between calls, and a returned pointer holds only until a
 * later query adds lines.
 */
#include "bench/support/StatsLog.h"

namespace parlobox::bench {

const std::vector<StatsLog::Line>& StatsLog::lines() {
    if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly))
        return m_lines;
    m_partial += m_file.readAll();
    qsizetype end = 0;
    // Only whole lines are taken; an unfinished one stays in m_partial until its end arrives.
    while ((end = m_partial.indexOf('\n')) >= 0) {
        QStringList words = QString::fromUtf8(m_partial.left(end)).split(' ');
        m_partial.remove(0, end + 1);
        if (words.size() < 2)
            continue;
        // Braced initialisers run from left to right, so time and event are taken off before the
        // remaining words become the values.
        Line line{.time = words.takeFirst().toLongLong(), .event = words.takeFirst(), .values = std::move(words)};
        m_lines.push_back(std::move(line));
    }
    return m_lines;
}

const StatsLog::Line* StatsLog::first(const QString& event) {
    for (const Line& line : lines()) {
        if (line.event == event)
            return &line;
    }
    return nullptr;
}

int StatsLog::count(const QString& event, const QString& value) {
    const std::vector<Line>& all = lines();
    // Tallies only the lines added since the last call, which keeps frequent polling cheap.
    for (; m_counted < all.size(); ++m_counted) {
        const Line& line = all[m_counted];
        ++m_counts[line.event];
        if (!line.values.isEmpty())
            ++m_counts[line.event + ' ' + line.values.first()];
        m_last[line.event] = m_counted;
    }
    return m_counts.value(value.isEmpty() ? event : event + ' ' + value);
}

const StatsLog::Line* StatsLog::last(const QString& event) {
    // Called for its side effect of bringing m_last up to date.
    count(event);
    const auto found = m_last.constFind(event);
    return found == m_last.cend() ? nullptr : &m_lines[*found];
}

} // namespace parlobox::bench
