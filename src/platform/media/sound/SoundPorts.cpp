/*
 * Moves samples between pipes and Qt's audio devices, a little with each call of serve(). A port
 * first checks that its pipe is still held elsewhere, then asks for its open device, and moves
 * only what the device can take or give at that moment. Both kinds of port leave opening, and
 * opening again after a failure, to one shared template.
 */
#include "platform/media/sound/SoundPorts.h"

#include "platform/media/sound/SystemSound.h"
#include "platform/media/threads/Instant.h"

#include <QAudioSink>
#include <QAudioSource>
#include <QMediaDevices>
#include <QPointer>

namespace parlobox::media {

namespace {

constexpr Milliseconds REOPEN_INTERVAL = 1s;
constexpr Milliseconds SPEAKER_BUFFER = 80ms;
constexpr Milliseconds MICROPHONE_BUFFER = 20ms;
constexpr qint64 SAMPLE_BYTES = sizeof(float);

/// A QAudioSink or a QAudioSource that is opened again when it has failed.
template <typename Stream>
class Reopening {
public:
    Reopening(std::function<QAudioDevice()> findDevice, Milliseconds buffer)
        : m_findDevice(std::move(findDevice)), m_buffer(buffer) {}

    /// Null while the device cannot be had.
    QIODevice* io() {
        if (!isOpen() && now() >= m_nextAttempt)
            open();
        // The state is checked again, as the attempt just made may have failed or found no device.
        return isOpen() ? m_io : nullptr;
    }
    Stream& stream() { return *m_stream; }
    // A device that was not found leaves no stream and so does not count as refused.
    bool isRefused() const { return m_stream && m_stream->error() == QAudio::OpenError; }

private:
    // A set `m_io` implies a stream, because open() clears both before it can return early.
    bool isOpen() const { return m_io && m_stream->state() != QAudio::StoppedState; }

    void open() {
        // Set before the attempt, so that one that fails also waits its second.
        m_nextAttempt = now() + REOPEN_INTERVAL;
        m_io = nullptr;
        m_stream.reset();
        // Looked up anew for each attempt, so a device that was plugged in again, or a new
        // default, is found.
        const QAudioDevice device = m_findDevice();
        if (device.isNull())
            return;
        QAudioFormat format;
        format.setSampleFormat(QAudioFormat::Float);
        format.setSampleRate(MIX_RATE);
        format.setChannelConfig(QAudioFormat::ChannelConfigMono);
        m_stream = std::make_unique<Stream>(device, format);
        // Qt counts in bytes: 80 ms are 3528 samples, or 14112 bytes.
        m_stream->setBufferSize(samplesIn(m_buffer) * SAMPLE_BYTES);
        m_io = m_stream->start();
    }

    std::function<QAudioDevice()> m_findDevice;
    Milliseconds m_buffer;
    std::unique_ptr<Stream> m_stream;
    /// Qt deletes it when the sound server dies.
    QPointer<QIODevice> m_io;
    Instant m_nextAttempt;
};

class SpeakerPort final : public SoundPort {
public:
    explicit SpeakerPort(std::weak_ptr<SoundPipe> pipe) : m_pipe(std::move(pipe)) {}

    State serve() override {
        const auto pipe = m_pipe.lock();
        // The port holds the pipe only while it serves, so the other end alone decides how long
        // the device stays open.
        if (!pipe)
            return State::Closed;
        QIODevice* io = m_speaker.io();
        if (!io)
            return State::Waiting;
        // No more is read than the device has room for, and the rest stays in the pipe. Division
        // rounds down to whole samples: 3531 free bytes take 882.
        const Samples samples = pipe->read(std::max<qint64>(0, m_speaker.stream().bytesFree()) / SAMPLE_BYTES);
        if (!samples.empty())
            io->write(reinterpret_cast<const char*>(samples.data()), std::ssize(samples) * SAMPLE_BYTES);
        return State::Open;
    }

private:
    std::weak_ptr<SoundPipe> m_pipe;
    Reopening<QAudioSink> m_speaker{&QMediaDevices::defaultAudioOutput, SPEAKER_BUFFER};
};

QAudioDevice findMicrophone(const QByteArray& id) {
    for (const QAudioDevice& device : QMediaDevices::audioInputs()) {
        if (device.id() == id)
            return device;
    }
    return {};
}

class MicrophonePort final : public SoundPort {
public:
    MicrophonePort(std::weak_ptr<MicrophonePipe> pipe, const QByteArray& id)
        : m_pipe(std::move(pipe)), m_microphone([id] { return findMicrophone(id); }, MICROPHONE_BUFFER) {}

    State serve() override {
        const auto pipe = m_pipe.lock();
        if (!pipe)
            return State::Closed;
        QIODevice* io = m_microphone.io();
        if (io) {
            // Takes at most the second of sound that `m_room` holds. A failed read gives -1, which
            // the next line turns into an empty write.
            const qint64 bytes = io->read(reinterpret_cast<char*>(m_room.data()), std::ssize(m_room) * SAMPLE_BYTES);
            pipe->write(SampleSpan(m_room).first(std::max<qint64>(0, bytes) / SAMPLE_BYTES));
        }
        // Set after io(), so that it reflects an attempt made in this very call, and cleared again
        // once the device opens.
        pipe->isRefused = m_microphone.isRefused();
        return io ? State::Open : State::Waiting;
    }

private:
    std::weak_ptr<MicrophonePipe> m_pipe;
    Reopening<QAudioSource> m_microphone;
    // Parentheses make this 44100 samples of silence, where braces would make a single sample of
    // that value.
    Samples m_room = Samples(MIX_RATE);
};

} // namespace

std::unique_ptr<SoundPort> makeSpeakerPort(std::weak_ptr<SoundPipe> pipe) {
    return std::make_unique<SpeakerPort>(std::move(pipe));
}

std::unique_ptr<SoundPort> makeMicrophonePort(std::weak_ptr<MicrophonePipe> pipe, const QByteArray& id) {
    return std::make_unique<MicrophonePort>(std::move(pipe), id);
}

} // namespace parlobox::media
