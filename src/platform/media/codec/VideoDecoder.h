#pragma once

#include "platform/media/codec/Av.h"

#include <memory>

namespace parlobox::media {

/// Decodes video tags by the codec that each one names. Codec and size may change at any key frame.
class VideoDecoder {
public:
    VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;
    ~VideoDecoder();

    /// `header` is the latest codec header tag before `body`, if any. Null if the tag yields no picture. The picture's
    /// `pts` is the time stamp of the tag it came from.
    RawPicture decode(const QByteArray& body, const QByteArray& header, qint64 timestamp = AV_NOPTS_VALUE);
    /// For pictures shown well below their size: the deblocking filter, a good part of the work, is left out. Its
    /// blocks are too small to see there; shown at full size again, the picture is whole from the next key frame.
    void setSparesDetail(bool spares) { m_sparesDetail = spares; }

private:
    void open(AVCodecID codec, QByteArray setup);

    struct PictureMemory;

    AVCodecID m_codec = AV_CODEC_ID_NONE;
    QByteArray m_setup;
    /// Before the context, which must go first.
    std::unique_ptr<PictureMemory> m_memory;
    AvPtr<AVCodecContext> m_context;
    bool m_sparesDetail = false;
};

} // namespace parlobox::media
