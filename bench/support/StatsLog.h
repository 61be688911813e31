#pragma once

#include <QFile>
#include <QHash>
#include <QStringList>

#include <vector>

namespace parlobox::bench {

/// The lines that a program noted in its stats file (see platform/system/Stats.h), read as they come.
class StatsLog {
public:
    struct Line {
        qint64 time = 0; ///< Steady clock, nanoseconds.
        QString event;
        QStringList values;
    };

    explicit StatsLog(const QString& path) : m_file(path) {}

    QString path() const { return m_file.fileName(); }
    /// Every line so far.
    const std::vector<Line>& lines();
    /// The first line of that event, if it has come.
    const Line* first(const QString& event);
    /// How many lines of that event have come so far, of those whose first value is `value` if one is given.
    int count(const QString& event, const QString& value = {});
    /// The latest line of that event, if one has come.
    const Line* last(const QString& event);

private:
    QFile m_file;
    QByteArray m_partial;
    std::vector<Line> m_lines;
    /// By event, and by event and first value.
    QHash<QString, int> m_counts;
    QHash<QString, std::size_t> m_last;
    std::size_t m_counted = 0;
};

} // namespace parlobox::bench
