#pragma once

#include <QFile>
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

private:
    QFile m_file;
    QByteArray m_partial;
    std::vector<Line> m_lines;
};

} // namespace parlobox::bench
