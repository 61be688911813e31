#include "platform/media/codec/Scaler.h"

#include "platform/media/codec/Av.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace parlobox::media {

namespace {

void cropToShape(AVFrame& picture, QSize shape) {
    const QSize spare = sizeOf(picture) - shape.scaled(sizeOf(picture), Qt::KeepAspectRatio);
    // Even margins keep the colour planes in step with the brightness.
    picture.crop_left = picture.crop_right = spare.width() / 4 * 2;
    picture.crop_top = picture.crop_bottom = spare.height() / 4 * 2;
    av_frame_apply_cropping(&picture, AV_FRAME_CROP_UNALIGNED);
}

AvPtr<AVFrame> pooledPicture(AVBufferPool*& pool, QSize& poolSize, QSize size) {
    auto picture = describePicture(size, AV_PIX_FMT_RGB32);
    if (!picture || size.isEmpty())
        return nullptr;
    // The scaler writes whole vectors past the end of a row, for which an image's own memory leaves no room.
    const int lineSize = FFALIGN(size.width() * 4, 64);
    if (size != poolSize) {
        av_buffer_pool_uninit(&pool);
        pool = av_buffer_pool_init(lineSize * size.height() + AV_INPUT_BUFFER_PADDING_SIZE, nullptr);
        poolSize = size;
    }
    picture->buf[0] = pool ? av_buffer_pool_get(pool) : nullptr;
    if (!picture->buf[0])
        return nullptr;
    picture->data[0] = picture->buf[0]->data;
    picture->linesize[0] = lineSize;
    return picture;
}

} // namespace

Scaler::~Scaler() {
    sws_freeContext(m_context);
    // Pictures still out keep the pool's memory until they go.
    av_buffer_pool_uninit(&m_pool);
}

QImage Scaler::toImage(const AVFrame& picture, QSize size) {
    auto scaled = pooledPicture(m_pool, m_poolSize, size);
    if (!scaled || !scale(picture, *scaled))
        return {};
    AVFrame* pixels = scaled.release();
    const auto release = [](void* frame) { AvDelete()(static_cast<AVFrame*>(frame)); };
    return {pixels->data[0], size.width(), size.height(), pixels->linesize[0], QImage::Format_RGB32, release, pixels};
}

RawPicture Scaler::toCapture(AVFrame& picture, QSize size) {
    cropToShape(picture, size);
    auto scaled = makePicture(size, AV_PIX_FMT_YUV420P);
    return scaled && scale(picture, *scaled) ? std::move(scaled) : nullptr;
}

RawPicture Scaler::toCapture(const QImage& image, QSize size) {
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    if (pixels.isNull())
        return nullptr;
    const auto picture = describePicture(pixels.size(), AV_PIX_FMT_RGB32);
    picture->data[0] = const_cast<uchar*>(pixels.constBits());
    picture->linesize[0] = static_cast<int>(pixels.bytesPerLine());
    return toCapture(*picture, size);
}

bool Scaler::scale(const AVFrame& from, AVFrame& to) {
    // Transparency would leave holes in a tile that is painted as opaque.
    const int format = from.format == AV_PIX_FMT_YUVA420P ? AV_PIX_FMT_YUV420P : from.format;
    // Averaging areas is both quicker and cleaner than interpolating where a picture shrinks, as on a wall.
    const bool shrinks = to.width < from.width && to.height < from.height;
    m_context = sws_getCachedContext(m_context, from.width, from.height, static_cast<AVPixelFormat>(format), to.width,
                                     to.height, static_cast<AVPixelFormat>(to.format),
                                     shrinks ? SWS_AREA : SWS_BILINEAR, nullptr, nullptr, nullptr);
    return m_context && sws_scale(m_context, from.data, from.linesize, 0, from.height, to.data, to.linesize) > 0;
}

} // namespace parlobox::media
