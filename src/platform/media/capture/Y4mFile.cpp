/*
 * Maps an uncompressed film into memory and notes where each picture's pixels start, so that
 * pictures are later found by time alone. The constructor checks the signature, reads the header
 * and walks the frames; giving up at any step leaves m_frames empty, which makes isValid() false.
 * pictureAt() only reads what the constructor stored, so it takes no lock.
 */
#include "platform/media/capture/Y4mFile.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace parlobox::media {

namespace {

constexpr qint64 MAX_LINE = 1024;

AVPixelFormat formatNamed(const QByteArray& name) {
    constexpr std::pair<const char*, AVPixelFormat> FORMATS[] = {
        {"420", AV_PIX_FMT_YUV420P},      {"420jpeg", AV_PIX_FMT_YUV420P}, {"420mpeg2", AV_PIX_FMT_YUV420P},
        {"420paldv", AV_PIX_FMT_YUV420P}, {"422", AV_PIX_FMT_YUV422P},     {"444", AV_PIX_FMT_YUV444P},
        {"mono", AV_PIX_FMT_GRAY8},
    };
    for (const auto& [each, format] : FORMATS) {
        if (name == each)
            return format;
    }
    // The buffer size for this format is negative, so the constructor collects no frames.
    return AV_PIX_FMT_NONE;
}

} // namespace

Y4mFile::Y4mFile(const QString& path) : m_file(path) {
    if (!m_file.open(QIODevice::ReadOnly) || m_file.read(10) != "YUV4MPEG2 ")
        return;
    readHeader(m_file.readLine(MAX_LINE));
    const uchar* const bytes = m_file.map(0, m_file.size());
    if (!bytes || m_size.isEmpty())
        return;
    const int frameBytes = av_image_get_buffer_size(m_format, m_size.width(), m_size.height(), 1);
    // A FRAME line may carry parameters, hence startsWith(). A last picture cut short is left out.
    while (frameBytes > 0 && m_file.readLine(MAX_LINE).startsWith("FRAME") && m_file.bytesAvailable() >= frameBytes) {
        // The map starts at offset 0, so the file position serves as offset into it.
        m_frames.push_back(bytes + m_file.pos());
        m_file.seek(m_file.pos() + frameBytes);
    }
}

void Y4mFile::readHeader(const QByteArray& line) {
    for (const QByteArray& field : line.trimmed().split(' ')) {
        const QByteArray value = field.mid(1);
        const QByteArrayList ratio = value.split(':');
        if (field.startsWith('W'))
            m_size.setWidth(value.toInt());
        else if (field.startsWith('H'))
            m_size.setHeight(value.toInt());
        else if (field.startsWith('C'))
            m_format = formatNamed(value);
        else if (field.startsWith('F') && ratio.first().toInt() > 0 && ratio.last().toInt() > 0)
            m_fps = ratio.first().toDouble() / ratio.last().toDouble();
    }
}

AvPtr<AVFrame> Y4mFile::pictureAt(double seconds) const {
    // Needs a valid film. With 50 frames at 25 a second, 3 seconds give 75 % 50, frame 25.
    const uchar* const frame = m_frames[static_cast<size_t>(seconds * m_fps) % m_frames.size()];
    const auto mapped = describePicture(m_size, m_format);
    av_image_fill_arrays(mapped->data, mapped->linesize, frame, m_format, m_size.width(), m_size.height(), 1);
    // The scaler reads past the end of a plane, which at the end of the file is not there.
    return AvPtr<AVFrame>(av_frame_clone(mapped.get()));
}

} // namespace parlobox::media
