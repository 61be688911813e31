#pragma once

#include <QByteArray>
#include <QString>

namespace parlobox {

/// The file that ffmpeg makes from these arguments, in the format that `extension` names. A failure throws.
QByteArray makeMedia(const QString& extension, const QString& arguments);

/// ffmpeg's arguments for a 160 × 120 clip with a tone: red, green and blue, each for `secondsEach`.
QString colourClip(double secondsEach);

} // namespace parlobox
