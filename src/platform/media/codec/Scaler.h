#pragma once

#include "platform/media/picture/RawPicture.h"

#include <QImage>

struct AVBufferPool;
struct SwsContext;

namespace parlobox::media {

/// Scales pictures and converts their colours in one pass. Its set-up is kept while the sizes stay the same.
class Scaler {
public:
    Scaler() = default;
    Scaler(const Scaler&) = delete;
    Scaler& operator=(const Scaler&) = delete;
    ~Scaler();

    /// The whole picture, ready to paint; null on failure.
    QImage toImage(const AVFrame& picture, QSize size);
    /// As much of the middle of `picture` as has the shape of `size`, ready to encode; null on failure.
    /// `picture` is left cropped.
    RawPicture toCapture(AVFrame& picture, QSize size);
    RawPicture toCapture(const QImage& image, QSize size);

private:
    bool scale(const AVFrame& from, AVFrame& to);

    SwsContext* m_context = nullptr;
    /// The memory of toImage()'s pictures goes back here once the image is gone, since a wall would otherwise
    /// allocate and free hundreds of them a second, across threads.
    AVBufferPool* m_pool = nullptr;
    QSize m_poolSize;
};

} // namespace parlobox::media
