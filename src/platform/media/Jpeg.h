#pragma once

#include <QByteArray>

class QImage;

namespace parlobox {

/// A snapshot as a JPEG file, at a quality from 1 to 100; empty for a null image.
QByteArray encodeJpeg(const QImage& image, int quality = 80);

} // namespace parlobox
