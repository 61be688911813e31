#pragma once

#include <QRandomGenerator>

namespace parlobox {

/// Everyday randomness (ids, cache busters, colours); seeded in tests. Not for keys.
class Random {
public:
    Random() : m_generator(QRandomGenerator::securelySeeded()) {}
    explicit Random(quint32 seed) : m_generator(seed) {}

    /// From 0 up to, but not including, 1.
    double fraction() { return m_generator.generateDouble(); }
    /// From 0 up to, but not including, `bound`.
    int below(int bound) { return m_generator.bounded(bound); }

private:
    QRandomGenerator m_generator;
};

} // namespace parlobox
