#pragma once

#include "platform/media/VideoSource.h"

#include <QPointer>

#include <memory>

namespace parlobox {

namespace media {
class Playback;
} // namespace media

struct MediaPacket;
class NetStream;

struct PlaybackCounters {
    qint64 framesReceived = 0;
    /// Frames that a viewer took for painting.
    qint64 framesShown = 0;
    /// Frames that were damaged, came before the first key frame, or were passed over to catch up.
    qint64 framesDropped = 0;
    qint64 soundPacketsReceived = 0;
};

/// Plays what arrives on a NetStream: the sound through the engine's mixer, the picture to its viewers. Playing,
/// closing, status codes and data frames remain the caller's business. Either object may be destroyed first.
class StreamPlayer final : public VideoSource {
    Q_OBJECT

public:
    StreamPlayer(MediaEngine& engine, NetStream& stream);
    ~StreamPlayer() override;

    /// How far playback stays behind what arrives, in seconds; 0, as at first, is as little as the network allows.
    /// It can be changed while playing, without pausing the stream, and is passed on to the stream.
    void setBufferTime(double seconds);
    double bufferTime() const { return m_bufferTime; }

    /// 0 to 1; 1 at first.
    void setVolume(double volume);
    double volume() const { return m_volume; }

    PlaybackCounters counters() const;

private:
    /// Reports the counters now and then, for whoever measures the program.
    void startReporting();
    void receive(const MediaPacket& packet);
    void schedulePictures();

    MediaEngine& m_engine;
    QPointer<NetStream> m_stream;
    std::shared_ptr<media::Playback> m_playback;
    bool m_isInMixer = false;
    double m_bufferTime = 0;
    double m_volume = 1;
};

} // namespace parlobox
