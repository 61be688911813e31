#pragma once

#include "platform/media/codec/Av.h"

#include <QFile>

#include <vector>

namespace parlobox::media {

/// An uncompressed 8-bit film in the YUV4MPEG2 format, played in a loop.
class Y4mFile {
public:
    explicit Y4mFile(const QString& path);

    bool isValid() const { return !m_frames.empty(); }
    /// The picture so far into the film. Any thread may call it.
    AvPtr<AVFrame> pictureAt(double seconds) const;

private:
    void readHeader(const QByteArray& line);

    QFile m_file;
    QSize m_size;
    AVPixelFormat m_format = AV_PIX_FMT_YUV420P;
    double m_fps = 25;
    std::vector<const uchar*> m_frames;
};

} // namespace parlobox::media
