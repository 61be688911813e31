#include "platform/media/codec/Av.h"

#include <algorithm>

namespace parlobox::media {

AvPtr<AVCodecContext> openCodec(const AVCodec* codec, const std::function<void(AVCodecContext&)>& configure) {
    AvPtr<AVCodecContext> context(codec ? avcodec_alloc_context3(codec) : nullptr);
    if (!context)
        return nullptr;
    context->thread_count = 1;
    context->log_level_offset = AV_LOG_TRACE;
    configure(*context);
    return avcodec_open2(context.get(), codec, nullptr) < 0 ? nullptr : std::move(context);
}

void setExtraData(AVCodecContext& context, QByteArrayView data) {
    if (data.isEmpty())
        return;
    context.extradata = static_cast<uint8_t*>(av_mallocz(data.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!context.extradata)
        return;
    context.extradata_size = static_cast<int>(data.size());
    std::ranges::copy(data, reinterpret_cast<char*>(context.extradata));
}

namespace {

/// Makes `packet` hold `size` bytes and zeroed padding, in its own memory if nobody else holds that.
bool fillPacket(AVPacket& packet, int size) {
    const size_t needed = size_t(size) + AV_INPUT_BUFFER_PADDING_SIZE;
    if (packet.buf && av_buffer_is_writable(packet.buf) && packet.buf->size >= needed) {
        packet.data = packet.buf->data;
        packet.size = size;
        std::fill_n(packet.data + size, AV_INPUT_BUFFER_PADDING_SIZE, 0);
        packet.flags = 0;
        return true;
    }
    av_packet_unref(&packet);
    return av_new_packet(&packet, size) == 0;
}

} // namespace

bool decodePacket(AVCodecContext& context, QByteArrayView data, const std::function<void(AvPtr<AVFrame>&)>& take,
                  qint64 pts) {
    // An empty packet would mean the end of the stream. The copy adds the padding that decoders read into. A wall
    // decodes thousands of packets a second, so each thread keeps its packet's memory while no decoder holds it, and
    // a frame that no taker kept.
    thread_local const AvPtr<AVPacket> packet(av_packet_alloc());
    thread_local AvPtr<AVFrame> spare;
    const int size = static_cast<int>(data.size());
    if (!packet || data.isEmpty() || !fillPacket(*packet, size))
        return false;
    std::ranges::copy(data, reinterpret_cast<char*>(packet->data));
    packet->pts = pts;

    const bool accepted = avcodec_send_packet(&context, packet.get()) >= 0;
    for (;;) {
        if (!spare)
            spare.reset(av_frame_alloc());
        if (const int result = avcodec_receive_frame(&context, spare.get()); result < 0)
            return accepted && result == AVERROR(EAGAIN);
        take(spare);
        // A frame kept for the next lets go of its buffers at once, which belong to this decoder's pool.
        if (spare)
            av_frame_unref(spare.get());
    }
}

void encodeFrame(AVCodecContext& context, const AVFrame& frame, const std::function<void(const AVPacket&)>& take) {
    avcodec_send_frame(&context, &frame);
    const AvPtr<AVPacket> packet(av_packet_alloc());
    while (avcodec_receive_packet(&context, packet.get()) >= 0)
        take(*packet);
}

AvPtr<AVFrame> makePicture(QSize size, AVPixelFormat format) {
    auto picture = describePicture(size, format);
    return av_frame_get_buffer(picture.get(), 0) < 0 ? nullptr : std::move(picture);
}

AvPtr<AVFrame> describePicture(QSize size, AVPixelFormat format) {
    AvPtr<AVFrame> picture(av_frame_alloc());
    picture->width = size.width();
    picture->height = size.height();
    picture->format = format;
    return picture;
}

QSize sizeOf(const AVFrame& picture) {
    return {picture.width, picture.height};
}

} // namespace parlobox::media
