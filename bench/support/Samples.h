#pragma once

#include <QString>

#include <vector>

namespace parlobox::bench {

/// One figure measured several times over, since the machine is shared and each run is noisy.
class Samples {
public:
    void add(double value) { m_values.push_back(value); }
    bool isEmpty() const { return m_values.empty(); }
    const std::vector<double>& values() const { return m_values; }

    double median() const;
    double min() const;
    double max() const;
    /// The median and the range, such as "0.52 (0.49 to 0.58, 3 runs)".
    QString describe() const;

private:
    std::vector<double> m_values;
};

/// How long each figure is measured for, and how often.
struct Pace {
    int warmUpMs = 5000;
    int windowMs = 10'000;
    int repeats = 3;
    /// Smaller crowds, drawings and lessons, only to show that the measuring works.
    bool quick = false;
    /// Decoder threads of the reference ffmpeg; 0 leaves the choice to ffmpeg, which takes one for each core.
    int referenceThreads = 0;
};

} // namespace parlobox::bench
