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

    enum class State {
        /// The other end has let go of the pipe.
        Closed,
        /// There is no device to move sound to or from, for now.
        Waiting,
        Open,
    };

    /// Moves what sound there is.
    virtual State serve() = 0;
};

std::unique_ptr<SoundPort> makeSpeakerPort(std::weak_ptr<SoundPipe> pipe);
std::unique_ptr<SoundPort> makeMicrophonePort(std::weak_ptr<MicrophonePipe> pipe, const QByteArray& id);

} // namespace parlobox::media
