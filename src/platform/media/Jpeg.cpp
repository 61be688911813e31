/*
 * Encodes an image into a buffer in memory, returning nothing if Qt fails.
 */
#include "platform/media/Jpeg.h"

#include <QBuffer>
#include <QImage>

namespace parlobox {

QByteArray encodeJpeg(const QImage& image, int quality) {
    QBuffer file;
    return image.save(&file, "JPEG", quality) ? file.data() : QByteArray();
}

} // namespace parlobox
