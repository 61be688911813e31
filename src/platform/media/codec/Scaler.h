#pragma once

#include "platform/media/picture/RawPicture.h"

#include <QImage>
#include <QRect>

#include <vector>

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

    /// The part `part` of the picture (the whole of it if empty), ready to paint at `size`; null on failure.
    QImage toImage(const AVFrame& picture, QSize size, QRect part = {});
    /// As much of the middle of `picture` as has the shape of `size`, ready to encode; null on failure.
    /// `picture` is left cropped.
    RawPicture toCapture(AVFrame& picture, QSize size);
    RawPicture toCapture(const QImage& image, QSize size);

private:
    /// Where a scaler reads from: a picture, or a part or a reduction of one.
    struct Planes {
        const uint8_t* data[4] = {};
        int linesize[4] = {};
        QSize size;
        int format = -1;
    };

    static Planes planesOf(const AVFrame& picture);
    /// Narrows `planes` to `part`; false for a format that cannot be narrowed so.
    static bool cut(Planes& planes, QRect part);
    bool scale(const Planes& from, AVFrame& to);
    /// Averages each square of four pixels of `from` into one, for as long as that still leaves twice `size`.
    Planes reduce(const Planes& from, QSize size);

    SwsContext* m_context = nullptr;
    /// The memory of toImage()'s pictures goes back here once the image is gone, since a wall would otherwise
    /// allocate and free hundreds of them a second, across threads.
    AVBufferPool* m_pool = nullptr;
    QSize m_poolSize;
    /// Two, since a picture may be halved more than once.
    std::vector<uint8_t> m_reduced[2];
};

} // namespace parlobox::media
