#pragma once

#include "platform/media/threads/Instant.h"

#include <QSize>

#include <memory>

struct AVFrame;

namespace parlobox::media {

/// A picture as a camera or a decoder gave it. Nobody changes it, so threads can share it.
using RawPicture = std::shared_ptr<const AVFrame>;

QSize sizeOf(const AVFrame& picture);

class PictureSink {
public:
    virtual ~PictureSink() = default;

    /// Called on a worker thread.
    virtual void take(const RawPicture& picture, Instant captured) = 0;
    /// False while every viewer shows the pictures smaller than they are, where a decoder may spare some detail.
    virtual bool wantsFullDetail() const { return true; }
};

} // namespace parlobox::media
