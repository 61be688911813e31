#pragma once

#include "platform/player/MediaSource.h"

#include <QImage>
#include <QObject>

namespace parlobox {

/// Plays one file or stream at a time. Times are seconds. A handler of any signal may control the player.
class MediaPlayer : public QObject {
    Q_OBJECT

public:
    /// Ready: loaded and not started, or played to the end and rewound. A still picture is always Ready.
    enum class State { Empty, Loading, Ready, Playing, Paused, Buffering, Failed };
    Q_ENUM(State)

    struct Capabilities {
        bool canPlay = false;
        bool canSeek = false;
        /// The media has a timeline.
        bool temporal = false;
        bool hasAudio = false;
        bool operator==(const Capabilities&) const = default;
    };

    struct Status {
        State state = State::Empty;
        Capabilities capabilities;
        /// 0 while unknown, and for a live stream.
        double duration = 0;
        double currentTime = 0;
        /// Both 0 for a stream. The total is 0 while unknown.
        qint64 bytesTotal = 0;
        qint64 bytesLoaded = 0;
        /// Empty for sound alone.
        QSize pictureSize;
    };

    /// They outlast the media.
    struct Settings {
        bool autoPlay = true;
        bool loop = false;
        /// From 0 to 1.
        double volume = 1;
        bool muted = false;
        /// Video is scaled to fit this, off the UI thread; with an empty size it keeps its own.
        QSize viewSize;
    };

    /// Replaces the current media. What cannot be played is reported by mediaError, after this has returned.
    virtual void open(const MediaSource& source) = 0;
    virtual void close() = 0;
    /// These do nothing without the capability. A seek goes no further than the download has come.
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(double seconds) = 0;

    void setAutoPlay(bool autoPlay) { change(m_settings.autoPlay, autoPlay); }
    void setLoop(bool loop) { change(m_settings.loop, loop); }
    void setVolume(double volume) { change(m_settings.volume, volume); }
    void setMuted(bool muted) { change(m_settings.muted, muted); }
    void setViewSize(QSize size) { change(m_settings.viewSize, size); }

    const Settings& settings() const { return m_settings; }
    const Status& status() const { return m_status; }
    /// The picture to show now; null when there is none. Draw it fitted: a still picture comes unscaled.
    const QImage& frame() const { return m_frame; }

signals:
    void capabilitiesChanged();
    void stateChanged(parlobox::MediaPlayer::State state);
    void durationChanged(double seconds);
    void currentTimeChanged(double seconds);
    void bytesTotalChanged(qint64 bytes);
    void bytesLoadedChanged(qint64 bytes);
    void pictureSizeChanged(QSize size);
    void frameChanged();
    /// At most once for each media. The reason is for the log, and holds no address.
    void mediaError(const QString& reason);

protected:
    /// Stores the status and emits a signal for each difference.
    void publish(const Status& status);
    void show(const QImage& frame);
    virtual void applySettings() {}

private:
    template <typename T>
    void change(T& setting, T value) {
        setting = value;
        applySettings();
    }

    Settings m_settings;
    Status m_status;
    Status m_announced;
    QImage m_frame;
};

} // namespace parlobox
