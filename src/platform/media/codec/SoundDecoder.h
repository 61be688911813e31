#pragma once

#include "platform/media/codec/Av.h"
#include "platform/media/codec/Resampler.h"

namespace parlobox::media {

/// Decodes sound to mono samples from -1 to 1 at the sound's own rate, which the mixer brings to its own for all the
/// sound of that rate at once. The codec may change from one packet to the next.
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
    /// Of the samples last added.
    int rate() const { return m_rate; }

private:
    void open(const Source& source);
    void take(const AVFrame& frame, Samples& out);

    Source m_source;
    AvPtr<AVCodecContext> m_context;
    Resampler m_converter{Resampler::OWN_RATE};
    int m_rate = MIX_RATE;
};

} // namespace parlobox::media
