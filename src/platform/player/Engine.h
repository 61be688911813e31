#pragma once

#include <QImage>
#include <QString>

#include <functional>
#include <memory>

// What the player and its plugin share. The plugin links none of our code, so all of it is inline or virtual.

namespace parlobox::player {

/// A file that may still be arriving. The engine calls it from threads of its own.
class ByteSource {
public:
    virtual ~ByteSource() = default;

    /// Waits for at least one byte. Returns 0 at the end and -1 once the file is given up.
    virtual qint64 read(qint64 offset, char* buffer, qint64 size) = 0;
    /// -1 while unknown.
    virtual qint64 size() const = 0;
    virtual bool canJumpTo(qint64 offset) const = 0;
};

struct EngineStatus {
    bool loaded = false;
    bool ended = false;
    /// Playback is held up for lack of data.
    bool starved = false;
    bool hasAudio = false;
    double duration = 0;
    double time = 0;
    QSize pictureSize;
    QString error;
};

struct EngineRequest {
    /// Either a file, or the address of an RTMP or RTMPT stream.
    std::shared_ptr<ByteSource> file;
    QString streamUrl;
    bool live = false;
    bool useSoundDevice = true;
    /// Both run from the event loop of the thread that made the engine, and may destroy it.
    std::function<void(const EngineStatus&)> onStatus;
    std::function<void(const QImage&)> onFrame;
};

/// Decodes one media, and starts paused. No call waits, the destructor included.
class Engine {
public:
    virtual ~Engine() = default;

    virtual void setPaused(bool paused) = 0;
    virtual void setLoop(bool loop) = 0;
    virtual void seek(double seconds) = 0;
    virtual void setGain(double gain) = 0;
    virtual void setViewSize(QSize size) = 0;
};

/// The plugin's entry point. The caller owns the engine, which is null when it cannot start.
extern "C" Q_DECL_EXPORT Engine* createPlayerEngine(const EngineRequest& request);

} // namespace parlobox::player
