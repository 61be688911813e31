#pragma once

#include "platform/media/MediaSettings.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>

namespace parlobox {

namespace media {
class VideoEncodeTask;
} // namespace media

class Camera;
class MediaEngine;
class Microphone;
class NetStream;

/// Sends a camera and a microphone on a NetStream while that stream is publishing. Publishing, closing, status codes
/// and data frames remain the caller's business. Either object may be destroyed first.
class StreamPublisher : public QObject {
    Q_OBJECT

public:
    StreamPublisher(MediaEngine& engine, NetStream& stream, QObject* parent = nullptr);
    /// Detaches both devices.
    ~StreamPublisher() override;

    /// Null detaches. From that moment not one packet of the medium is sent, not even one that is already encoded.
    void attachCamera(Camera* camera);
    void attachMicrophone(Microphone* microphone);
    Camera* camera() const { return m_camera; }
    Microphone* microphone() const { return m_microphone; }

    void setH264Settings(const H264Settings& settings);

    /// The frames sent in the last second. It falls when the machine or the connection cannot keep up.
    double currentFPS() const;

private:
    using Instant = std::chrono::steady_clock::time_point;

    void startEncoder();
    void configureEncoder();
    void sendVideo(const QByteArray& body, Instant captured);
    void sendSound(const QByteArray& body, Instant captured);
    bool isPublishing() const;
    /// Time stamps never run backwards, whichever device they come from.
    quint32 stamp(Instant captured, Instant& last) const;

    MediaEngine& m_engine;
    QPointer<NetStream> m_stream;
    const Instant m_start = std::chrono::steady_clock::now();

    Camera* m_camera = nullptr;
    H264Settings m_h264;
    std::shared_ptr<media::VideoEncodeTask> m_encoder;
    std::shared_ptr<const void> m_encoderTicket;
    bool m_needsHeader = true;
    /// Whether the time stamps' origin has been reported for the present publishing.
    bool m_isStartNoted = false;
    Instant m_lastPicture = m_start;

    Microphone* m_microphone = nullptr;
    Instant m_lastSound = m_start;
};

} // namespace parlobox
