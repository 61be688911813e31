/*
 * Turns one frame rate per second into at most one change of the camera. A sample first feeds the
 * runs, then may move the bandwidth cap, then the size; each change clears both runs, so the next
 * one needs fresh evidence. Lasting low rates first lift a cap (pi 0 to 1), then shrink the
 * picture; m_lastOP decides what a recovery may do.
 */
#include "client/streams/QualityAdapter.h"

#include "client/core/Settings.h"
#include "client/streams/Devices.h"
#include "client/streams/VideoModes.h"
#include "platform/media/Camera.h"

namespace parlobox {

namespace {

constexpr double LOW_FPS = 10;
constexpr double HIGH_FPS = 18;
constexpr int MID_SAMPLES_THAT_BREAK_A_RUN = 8;
constexpr int STABLE_SAMPLES = 90;
constexpr int WIDEST_STEP_UP = 320;

} // namespace

bool QualityAdapter::sample(double fps) {
    classify(fps);
    adaptBandwidth();
    return adaptSize();
}

void QualityAdapter::classify(double fps) {
    if (fps <= LOW_FPS || fps >= HIGH_FPS) {
        m_fpsRun.count(fps <= LOW_FPS);
        m_sizeRun.count(fps <= LOW_FPS);
        m_mid = m_stable = 0;
        return;
    }
    // An extreme sample resets both counters, so they count middling samples in a row: 8 break a
    // run, 90 pass for a recovery. 59 low, 7 middling and 1 low sample thus still make a long low
    // run.
    if (++m_stable == STABLE_SAMPLES) {
        m_stable = 0;
        capAfterStepDown();
    }
    if (++m_mid == MID_SAMPLES_THAT_BREAK_A_RUN) {
        m_mid = 0;
        clearRuns();
    }
}

void QualityAdapter::adaptBandwidth() {
    if (m_fpsRun.isLongLow() && m_devices.pi == 0) {
        m_devices.pi = 1;
        m_devices.currentCam->setQuality(0, m_settings.videoQuality());
        done(OP_PI0_TO_PI1);
    } else if (m_fpsRun.isLongHigh()) {
        capAfterStepDown();
    }
}

void QualityAdapter::capAfterStepDown() {
    if (m_devices.pi != 1 || m_lastOP != OP_DOWN_RESOLUTION)
        return;
    m_devices.pi = 0;
    m_devices.renewBandwidth(*m_devices.currentCam);
    done(OP_PI1_TO_PI0);
}

bool QualityAdapter::adaptSize() {
    const int width = m_settings.videoModeWitdh();
    const bool recovering = m_lastOP == OP_PI0_TO_PI1 || m_lastOP == OP_UP_RESOLUTION;
    const bool down = m_sizeRun.isLongLow() && width > VIDEO_MODES.front().width;
    // Growth follows a lifted cap or an earlier growth, and ends at 320: 160 goes to 176, then to
    // 320.
    const bool up = m_sizeRun.isLongHigh() && width < WIDEST_STEP_UP && recovering;
    if (m_devices.pi == 1 && (down || up)) {
        m_devices.setCaptureWidth(down ? getDownVideoModeWidth(width) : getUpVideoModeWidth(width));
        done(down ? OP_DOWN_RESOLUTION : OP_UP_RESOLUTION);
        return true;
    }
    // A full run that led to no change is dropped, or it would act at once when the conditions
    // change.
    if (m_sizeRun.isLongLow() || m_sizeRun.isLongHigh())
        clearRuns();
    return false;
}

void QualityAdapter::done(Operation operation) {
    clearRuns();
    m_lastOP = operation;
}

} // namespace parlobox
