#pragma once

namespace parlobox {

class Devices;
struct Settings;

/// Adapts the camera to the frame rate that really gets out: a smaller picture when it stays low, and a bandwidth
/// cap or a larger picture once it has recovered.
class QualityAdapter {
public:
    QualityAdapter(Devices& devices, const Settings& settings) : m_devices(devices), m_settings(settings) {}

    /// Takes one second's frame rate; there must be a current camera. True if the capture size changed.
    bool sample(double fps);
    /// A new stream starts the runs that decide about the cap anew.
    void restart() { m_fpsRun = {}; }

private:
    enum Operation { OP_PI0_TO_PI1, OP_PI1_TO_PI0, OP_UP_RESOLUTION, OP_DOWN_RESOLUTION };

    /// Low or high samples in a row; middling ones in between do not break it at once.
    struct Run {
        int low = 0;
        int high = 0;

        void count(bool isLow) { *this = isLow ? Run{low + 1, 0} : Run{0, high + 1}; }
        bool isLongLow() const { return low >= 60; }
        bool isLongHigh() const { return high >= 90; }
    };

    void classify(double fps);
    void adaptBandwidth();
    bool adaptSize();
    void capAfterStepDown();
    void done(Operation operation);
    void clearRuns() { m_fpsRun = m_sizeRun = {}; }

    Devices& m_devices;
    const Settings& m_settings;
    Run m_fpsRun;
    Run m_sizeRun;
    int m_mid = 0;
    int m_stable = 0;
    Operation m_lastOP = OP_PI1_TO_PI0;
};

} // namespace parlobox
