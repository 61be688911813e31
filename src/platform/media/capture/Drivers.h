#pragma once

#include "platform/media/picture/RawPicture.h"
#include "platform/media/sound/Samples.h"

#include <functional>
#include <memory>

// What stands behind a Camera and a Microphone: a device of the machine, a generator or a file.

namespace parlobox::media {

class CameraDriver {
public:
    virtual ~CameraDriver() = default;

    /// Starts, or changes the mode. `sink` gets YUV 4:2:0 pictures of just this size, at no more than `fps`.
    virtual void start(QSize size, double fps, std::shared_ptr<PictureSink> sink) = 0;
    virtual void stop() = 0;
    virtual bool isRefused() const { return false; }
};

class MicrophoneDriver {
public:
    /// Returns the sound since its last call; it is called on the capture thread.
    using Reader = std::function<Samples()>;

    virtual ~MicrophoneDriver() = default;

    /// The device is open for as long as the reader lives.
    virtual Reader open() = 0;
    virtual bool hearsSpeaker() const { return false; }
    virtual bool isRefused() const { return false; }
};

} // namespace parlobox::media
