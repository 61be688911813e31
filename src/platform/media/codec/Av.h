#pragma once

#include "platform/media/picture/RawPicture.h"

#include <QByteArray>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <functional>
#include <memory>

// FFmpeg's objects with owners, and its send-and-receive loops.

namespace parlobox::media {

struct AvDelete {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
    void operator()(AVCodecParserContext* parser) const { av_parser_close(parser); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};

template <typename T>
using AvPtr = std::unique_ptr<T, AvDelete>;

/// Opens a single-threaded codec that keeps quiet about damaged input. Null if it is missing or refuses its settings.
AvPtr<AVCodecContext> openCodec(const AVCodec* codec, const std::function<void(AVCodecContext&)>& configure);
void setExtraData(AVCodecContext& context, QByteArrayView data);

/// Hands each frame of `data` to `take`, which moves it out to keep it; false if the data is damaged. The frames carry
/// `pts` as theirs. One that is not kept is used again for the next, as sound decodes a frame for every packet.
bool decodePacket(AVCodecContext& context, QByteArrayView data, const std::function<void(AvPtr<AVFrame>&)>& take,
                  qint64 pts = AV_NOPTS_VALUE);
void encodeFrame(AVCodecContext& context, const AVFrame& frame, const std::function<void(const AVPacket&)>& take);

/// An unpainted picture; null if the size is not valid.
AvPtr<AVFrame> makePicture(QSize size, AVPixelFormat format);
/// A picture without planes, for pointing at memory that belongs to someone else.
AvPtr<AVFrame> describePicture(QSize size, AVPixelFormat format);

} // namespace parlobox::media
