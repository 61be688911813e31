#pragma once

#include <QImage>
#include <QPointF>
#include <QString>

#include <chrono>
#include <optional>

// The picture of the "pattern" camera: a swaying figure in a ring of lights that spell the frame's number.

namespace parlobox::pattern {

constexpr int LIGHTS = 24;
/// Frame numbers start again at 0 here.
constexpr int FRAME_NUMBERS = 1 << 20;

/// Frames are numbered by the machine's steady clock, so any process can tell how long ago one was captured.
int frameNumberAt(std::chrono::steady_clock::time_point time, double fps);

/// `label` chooses the colours and the movement.
QImage paint(QSize size, const QString& label, int frameNumber);

/// The centre of a light, from the centre of the picture, in picture heights.
QPointF lightPosition(int light);
/// The lights that are on, as bits; and back, for a combination that passes its check.
quint32 lightsOf(int frameNumber);
std::optional<int> frameNumberOf(quint32 lights);

} // namespace parlobox::pattern
