#pragma once

#include <QStringList>

#include <memory>

namespace parlobox {

class Mailbox;

namespace media {
class Mixer;
class Presenter;
class WorkerPool;
} // namespace media

class Camera;
class Microphone;

struct MediaOptions {
    /// Cameras in place of the machine's: "pattern", "pattern:LABEL" or a Y4M file. A label names the camera and
    /// chooses its colours.
    QStringList cameras;
    /// Microphones in place of the machine's: "tone", "tone:HERTZ" or a WAV file.
    QStringList microphones;
    /// False leaves the machine's cameras, microphones and speaker alone; sound is still mixed.
    bool useSystemDevices = true;
};

/// One client's devices, mixer and media threads. It is cheap to make, since nothing starts before its first use.
/// It must outlive its publishers and players. All classes of this folder are used from the UI thread.
class MediaEngine {
public:
    explicit MediaEngine(const MediaOptions& options = {});
    ~MediaEngine();

    QStringList cameraNames();
    /// The camera at a position of cameraNames(), the default one for -1, or null. A device is always the same
    /// object, and lives as long as the engine.
    Camera* camera(int index = -1);

    QStringList microphoneNames();
    /// As camera(). Every microphone offers echo cancelling.
    Microphone* microphone(int index = -1);

    /// Whether any camera or microphone is capturing.
    bool isCapturing() const;

    // What the other classes of this folder work with.
    Mailbox& mailbox() { return *m_mailbox; }
    media::Presenter& presenter() { return *m_presenter; }
    media::WorkerPool& pool() { return *m_pool; }
    media::Mixer& mixer() { return *m_mixer; }

private:
    struct Devices;

    std::unique_ptr<Mailbox> m_mailbox;
    std::unique_ptr<media::Presenter> m_presenter;
    std::unique_ptr<media::WorkerPool> m_pool;
    std::unique_ptr<media::Mixer> m_mixer;
    std::unique_ptr<Devices> m_devices;
};

} // namespace parlobox
