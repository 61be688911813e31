#include "platform/media/codec/VideoDecoder.h"

#include "platform/media/codec/FlvTags.h"

#include <algorithm>

namespace parlobox::media {

namespace {

/// Enough for a 4K screen; a forged size must not make us allocate gigabytes.
constexpr int MAX_PIXELS = 4096 * 2560;

struct CodecRow {
    flv::VideoCodec tag;
    AVCodecID codec;
    /// The bytes of a tag that come before the frame.
    int prefix;
};
constexpr CodecRow CODECS[] = {
    {flv::H263, AV_CODEC_ID_FLV1, 1},         {flv::SCREEN, AV_CODEC_ID_FLASHSV, 1},
    {flv::VP6, AV_CODEC_ID_VP6F, 2},          {flv::VP6_ALPHA, AV_CODEC_ID_VP6A, 2},
    {flv::SCREEN_2, AV_CODEC_ID_FLASHSV2, 1}, {flv::H264, AV_CODEC_ID_H264, flv::H264_PREFIX},
};

/// As QByteArray::mid(), without a copy.
QByteArrayView middle(QByteArrayView bytes, qsizetype from, qsizetype length) {
    from = std::min(from, bytes.size());
    return bytes.sliced(from, std::min(length, bytes.size() - from));
}

/// What a decoder must be opened with; when it changes, a new decoder is needed. A view, since it is compared for
/// every frame and rarely kept.
QByteArrayView setupOf(flv::VideoCodec codec, const QByteArray& body, const QByteArray& header) {
    switch (codec) {
    case flv::H264:
        return middle(header, flv::H264_PREFIX, header.size());
    case flv::VP6:
    case flv::VP6_ALPHA:
        return middle(body, 1, 1); // The pixels to crop.
    case flv::SCREEN:
    case flv::SCREEN_2:
        return middle(body, 1, 4); // The size, which these decoders cannot change.
    default:
        return {};
    }
}

} // namespace

RawPicture VideoDecoder::decode(const QByteArray& body, const QByteArray& header, qint64 timestamp) {
    const auto* row = std::ranges::find(CODECS, body.isEmpty() ? 0 : body[0] & 0x0F, &CodecRow::tag);
    if (row == std::end(CODECS) || body.size() <= row->prefix)
        return nullptr;
    if (const QByteArrayView setup = setupOf(row->tag, body, header); row->codec != m_codec || setup != m_setup)
        open(row->codec, setup.toByteArray());

    RawPicture picture;
    if (m_context) {
        m_context->skip_loop_filter = m_sparesDetail ? AVDISCARD_ALL : AVDISCARD_DEFAULT;
        decodePacket(
            *m_context, QByteArrayView(body).sliced(row->prefix),
            [&](AvPtr<AVFrame>& frame) { picture = std::move(frame); }, timestamp);
    }
    return picture;
}

void VideoDecoder::open(AVCodecID codec, QByteArray setup) {
    m_codec = codec;
    m_setup = std::move(setup);
    m_context = openCodec(avcodec_find_decoder(codec), [this](AVCodecContext& context) {
        context.max_pixels = MAX_PIXELS;
        setExtraData(context, m_setup);
    });
}

} // namespace parlobox::media
