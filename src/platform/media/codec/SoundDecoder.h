#pragma once

#include "platform/media/codec/Av.h"
#include "platform/media/codec/Resampler.h"

namespace parlobox::media {

/// Decodes sound to the mixer's format. The codec may change from one packet to the next.
class SoundDecoder {
public:
    struct Source {
        AVCodecID codec = AV_CODEC_ID_NONE;
        int rate = 0;
        int channels = 1;
        QByteArray setup;

        bool operator==(const Source&) const = default;
    };

    /// Both append to `out`; damaged data adds nothing.
    void decode(const Source& source, QByteArrayView data, Samples& out);
    /// `header` is the latest codec header tag before `body`, if any.
    void decodeTag(const QByteArray& body, const QByteArray& header, Samples& out);

private:
    void open(const Source& source);

    Source m_source;
    AvPtr<AVCodecContext> m_context;
    Resampler m_resampler;
};

} // namespace parlobox::media
