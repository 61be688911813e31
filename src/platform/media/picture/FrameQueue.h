#pragma once

#include "platform/media/codec/Scaler.h"

#include <QImage>

#include <deque>
#include <mutex>
#include <optional>

namespace parlobox::media {

/// The way from a source to one viewer: a worker scales pictures into it, and the UI thread takes them out.
class FrameQueue {
public:
    /// Frames often arrive in small bunches; this many are still all shown, one after the other.
    static constexpr size_t CAPACITY = 4;

    struct Frame {
        QImage image;
        QSize naturalSize;
        /// Counts the pictures of the source, from 1.
        quint64 serial = 0;
        /// The stream's time stamp of a decoded picture, in milliseconds; the codec's "none" otherwise.
        qint64 timestamp = 0;
    };

    /// Frames are scaled to `size` by `mode`; where they come out larger than `bounds`, if given, only their middle
    /// that fits is made.
    void setSize(QSize size, Qt::AspectRatioMode mode, QSize bounds = {});
    /// Adds the picture, unless the last one added was the same at the same size. Returns the serial of the frame that
    /// had to make room, or 0. One thread at a time.
    quint64 push(const AVFrame& picture, quint64 serial);
    std::optional<Frame> pop();
    /// Whether a picture of `naturalSize` is shown well below its size, at most three quarters of it in both
    /// directions: only there are the blocks that a decoder may leave unsmoothed too small to see.
    bool showsSmaller(QSize naturalSize);
    /// The size that a picture of `naturalSize` is scaled to for `size` by `mode`, before it is cut to any bounds.
    static QSize scaledSize(QSize naturalSize, QSize size, Qt::AspectRatioMode mode);

private:
    /// The size that a frame is scaled to, before it is cut to the bounds.
    QSize sizeFor(QSize naturalSize);
    /// The size of the frame that is made, and the part of the picture it is made of.
    std::pair<QSize, QRect> shapeFor(QSize naturalSize);

    std::mutex m_mutex;
    QSize m_size;
    QSize m_bounds;
    Qt::AspectRatioMode m_mode = Qt::IgnoreAspectRatio;
    std::deque<Frame> m_frames;

    Scaler m_scaler;
    std::pair<quint64, QSize> m_lastPushed;
};

} // namespace parlobox::media
