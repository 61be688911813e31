/*
 * Thins out a camera's frames to the wanted rate and converts the rest on the worker pool. The
 * camera's side calls offer(), which drops frames that come too soon and leaves the others in a
 * slot for one; run() empties that slot, converts and hands the picture to the sink. A frame that
 * arrives before the last was fetched replaces it, so a slow machine skips frames instead of
 * lagging.
 */
#include "platform/media/capture/FrameConverter.h"

#include "platform/media/codec/Av.h"

#include <QScopeGuard>

#include <algorithm>

namespace parlobox::media {

namespace {

AVPixelFormat formatOf(const QVideoFrame& frame) {
    using Format = QVideoFrameFormat;
    constexpr std::pair<Format::PixelFormat, AVPixelFormat> FORMATS[] = {
        {Format::Format_YUYV, AV_PIX_FMT_YUYV422},    {Format::Format_UYVY, AV_PIX_FMT_UYVY422},
        {Format::Format_NV12, AV_PIX_FMT_NV12},       {Format::Format_NV21, AV_PIX_FMT_NV21},
        {Format::Format_YUV420P, AV_PIX_FMT_YUV420P}, {Format::Format_YUV422P, AV_PIX_FMT_YUV422P},
        {Format::Format_BGRX8888, AV_PIX_FMT_BGRA},   {Format::Format_BGRA8888, AV_PIX_FMT_BGRA},
        {Format::Format_RGBX8888, AV_PIX_FMT_RGBA},   {Format::Format_RGBA8888, AV_PIX_FMT_RGBA},
    };
    for (const auto& [each, format] : FORMATS) {
        if (each == frame.pixelFormat())
            return format;
    }
    return AV_PIX_FMT_NONE;
}

} // namespace

FrameConverter::FrameConverter(WorkerPool& pool, QSize size, double fps, std::shared_ptr<PictureSink> sink)
    : m_pool(pool), m_size(size), m_period(std::chrono::round<Instant::duration>(1s / fps)), m_sink(std::move(sink)) {}

void FrameConverter::offer(const QVideoFrame& frame, Instant captured) {
    // A camera's pace is uneven, so a frame that comes slightly early still counts.
    if (captured < m_nextWanted - m_period / 4)
        return;
    // At 10 fps the period is 100 ms: a frame at 0 sets 75, so the next is taken from 50 on. After
    // a pause, a frame at 1000 sets 1075 and not 175, or a burst would pass unthinned.
    m_nextWanted = std::max(m_nextWanted, captured - m_period / 4) + m_period;
    m_waiting.set({frame, captured});
    m_pool.schedule(*this);
}

std::optional<Instant> FrameConverter::run() {
    // An invalid frame here means that the slot was already empty.
    auto [frame, captured] = m_waiting.exchange({});
    if (const RawPicture picture = frame.isValid() ? convert(frame) : nullptr)
        m_sink->take(picture, captured);
    return std::nullopt;
}

RawPicture FrameConverter::convert(QVideoFrame& frame) {
    const AVPixelFormat format = formatOf(frame);
    if (format == AV_PIX_FMT_NONE)
        return m_scaler.toCapture(frame.toImage(), m_size);
    if (!frame.map(QVideoFrame::ReadOnly))
        return nullptr;
    const auto unmap = qScopeGuard([&] { frame.unmap(); });
    // The planes point into the mapped frame without a copy, so scaling must end before the guard
    // unmaps it.
    const auto picture = describePicture(frame.size(), format);
    for (int plane = 0; plane < frame.planeCount(); ++plane) {
        picture->data[plane] = frame.bits(plane);
        picture->linesize[plane] = frame.bytesPerLine(plane);
    }
    return m_scaler.toCapture(*picture, m_size);
}

} // namespace parlobox::media
