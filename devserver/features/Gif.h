#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

namespace parlobox::devserver {

/// A looping GIF of equally sized frames, each shown for `frameDelay` hundredths of a second. Pixels go to a fixed
/// palette of 125 colours; transparent ones stay transparent.
QByteArray animatedGif(const std::vector<QImage>& frames, int frameDelay);

} // namespace parlobox::devserver
