#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

namespace parlobox {

/// A clip of "pattern" pictures whose frame numbers count from 0, readable with readFrameNumber. `audioArguments`
/// are ffmpeg's, for a sound track after the pictures' input; an empty text leaves the clip silent.
struct NumberedClip {
    double seconds = 10;
    int fps = 10;
    QSize size{160, 120};
    QString audioArguments;

    /// In the format that `extension` names. A failure throws.
    QByteArray make(const QString& extension) const;
};

} // namespace parlobox
