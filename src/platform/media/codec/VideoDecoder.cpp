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

/// Rows start where the widest vectors want them.
constexpr int ROW_ALIGNMENT = 64;
/// Decoders may read a little past a plane's end, as FFmpeg's own memory allows.
constexpr size_t PAST_END = 16 + ROW_ALIGNMENT;

} // namespace

/// Pictures of eight-bit samples with colour planes of half the size, as H.264 decodes a camera's, in one block each,
/// with rows no longer than their alignment needs. FFmpeg's own memory puts each plane in a block of its own and pads
/// the rows until those of every plane are a multiple of 64 bytes, so that a row of 320 samples takes 384: on a wall of
/// 45 such streams, where each picture is decoded from and into memory that the cache lost to the other streams since,
/// a picture in one compact block took a twenty-fifth less time to decode.
struct VideoDecoder::PictureMemory {
    PictureMemory() = default;
    PictureMemory(const PictureMemory&) = delete;
    PictureMemory& operator=(const PictureMemory&) = delete;
    // Pictures still out keep the pool until they go.
    ~PictureMemory() { av_buffer_pool_uninit(&pool); }

    /// A decoder's get_buffer2.
    static int get(AVCodecContext* context, AVFrame* frame, int flags) {
        return static_cast<PictureMemory*>(context->opaque)->fill(*context, *frame, flags);
    }

    int fill(AVCodecContext& context, AVFrame& frame, int flags) {
        if (frame.format != AV_PIX_FMT_YUV420P && frame.format != AV_PIX_FMT_YUVJ420P)
            return avcodec_default_get_buffer2(&context, &frame, flags);
        int width = frame.width;
        int height = frame.height;
        int alignments[AV_NUM_DATA_POINTERS] = {};
        avcodec_align_dimensions2(&context, &width, &height, alignments);
        const int colourLine = FFALIGN((width + 1) / 2, ROW_ALIGNMENT);
        const int lines[3] = {FFALIGN(width, ROW_ALIGNMENT), colourLine, colourLine};
        for (int plane = 0; plane < 3; ++plane) {
            if (alignments[plane] > 0 && lines[plane] % alignments[plane] != 0)
                return avcodec_default_get_buffer2(&context, &frame, flags);
        }
        const size_t colourSize = size_t(colourLine) * size_t((height + 1) / 2);
        const size_t sizes[3] = {size_t(lines[0]) * size_t(height), colourSize, colourSize};
        const size_t size = sizes[0] + sizes[1] + sizes[2] + PAST_END;
        if (size != poolSize) {
            av_buffer_pool_uninit(&pool);
            // Zeroed, as FFmpeg's own, so that no decoder ever reads what it did not write.
            pool = av_buffer_pool_init(size, av_buffer_allocz);
            poolSize = size;
        }
        frame.buf[0] = pool ? av_buffer_pool_get(pool) : nullptr;
        if (!frame.buf[0])
            return AVERROR(ENOMEM);
        uint8_t* data = frame.buf[0]->data;
        for (int plane = 0; plane < 3; ++plane) {
            frame.data[plane] = data;
            frame.linesize[plane] = lines[plane];
            data += sizes[plane];
        }
        frame.extended_data = frame.data;
        return 0;
    }

    AVBufferPool* pool = nullptr;
    size_t poolSize = 0;
};

VideoDecoder::VideoDecoder() = default;

VideoDecoder::~VideoDecoder() = default;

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
        // The decoder of cameras and walls; the older ones keep FFmpeg's own memory.
        if (m_codec == AV_CODEC_ID_H264) {
            if (!m_memory)
                m_memory = std::make_unique<PictureMemory>();
            context.opaque = m_memory.get();
            context.get_buffer2 = PictureMemory::get;
        }
        setExtraData(context, m_setup);
    });
}

} // namespace parlobox::media
