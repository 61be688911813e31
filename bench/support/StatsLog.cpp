#include "bench/support/StatsLog.h"

namespace parlobox::bench {

const std::vector<StatsLog::Line>& StatsLog::lines() {
    if (!m_file.isOpen() && !m_file.open(QIODevice::ReadOnly))
        return m_lines;
    m_partial += m_file.readAll();
    qsizetype end = 0;
    while ((end = m_partial.indexOf('\n')) >= 0) {
        QStringList words = QString::fromUtf8(m_partial.left(end)).split(' ');
        m_partial.remove(0, end + 1);
        if (words.size() < 2)
            continue;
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

} // namespace parlobox::bench
