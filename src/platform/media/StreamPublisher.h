#pragma once

#include "platform/media/MediaSettings.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <deque>
#include <memory>

namespace parlobox {

class Camera;
class MediaEngine;
class Microphone;
class NetStream;
class VideoEncodeTask;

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
    MediaEngine& m_engine;
    QPointer<NetStream> m_stream;
    Camera* m_camera = nullptr;
    Microphone* m_microphone = nullptr;
};

} // namespace parlobox
