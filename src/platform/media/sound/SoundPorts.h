#pragma once

#include <QByteArray>

#include <memory>

namespace parlobox::media {

struct MicrophonePipe;
class SoundPipe;

/// Joins a pipe to one of the machine's sound devices. It lives on SystemSound's thread.
class SoundPort {
public:
    virtual ~SoundPort() = default;

    /// Moves what sound there is. False once the other end has let go of the pipe.
    virtual bool serve() = 0;
};

std::unique_ptr<SoundPort> makeSpeakerPort(std::weak_ptr<SoundPipe> pipe);
std::unique_ptr<SoundPort> makeMicrophonePort(std::weak_ptr<MicrophonePipe> pipe, const QByteArray& id);

} // namespace parlobox::media
