#include "platform/media/StreamPublisher.h"

#include "platform/media/Camera.h"
#include "platform/media/MediaEngine.h"
#include "platform/media/Microphone.h"
#include "platform/media/capture/VideoEncodeTask.h"
#include "platform/media/picture/PictureFeed.h"
#include "platform/net/NetStream.h"
#include "platform/system/Mailbox.h"
#include "platform/system/Stats.h"

#include <algorithm>
#include <utility>

namespace parlobox {

StreamPublisher::StreamPublisher(MediaEngine& engine, NetStream& stream, QObject* parent)
    : QObject(parent), m_engine(engine), m_stream(&stream) {
    // Whether publishing has begun or a peer has subscribed, somebody is waiting for a first picture.
    connect(&stream, &NetStream::netStatus, this, [this] {
        if (m_encoder)
            m_encoder->requestKeyFrame();
    });
}

StreamPublisher::~StreamPublisher() {
    attachCamera(nullptr);
    attachMicrophone(nullptr);
}

void StreamPublisher::attachCamera(Camera* camera) {
    if (camera == m_camera)
        return;
    if (Camera* before = std::exchange(m_camera, camera)) {
        before->disconnect(this);
        before->removeUser();
        m_encoder.reset();
        m_encoderTicket.reset();
    }
    if (camera) {
        startEncoder();
        connect(camera, &Camera::settingsChanged, this, &StreamPublisher::configureEncoder);
        camera->feed()->addSink(m_encoder);
        camera->addUser();
    }
}

void StreamPublisher::attachMicrophone(Microphone* microphone) {
    if (microphone == m_microphone)
        return;
    if (Microphone* before = std::exchange(m_microphone, microphone)) {
        before->disconnect(this);
        before->removeUser();
    }
    if (microphone) {
        connect(microphone, &Microphone::encoded, this, &StreamPublisher::sendSound);
        microphone->addUser();
    }
}

void StreamPublisher::setH264Settings(const H264Settings& settings) {
    m_h264 = settings;
    if (m_encoder)
        configureEncoder();
}

double StreamPublisher::currentFPS() const {
    return m_stream ? m_stream->currentFPS() : 0;
}

void StreamPublisher::startEncoder() {
    m_encoderTicket = Mailbox::makeTicket();
    // The task may finish a frame after this object has gone, so on its thread it touches only the mailbox.
    const auto deliver = [this, &mailbox = m_engine.mailbox(),
                          ticket = std::weak_ptr(m_encoderTicket)](const QByteArray& body, Instant captured) {
        mailbox.post(ticket, [this, body, captured] { sendVideo(body, captured); });
    };
    m_encoder = std::make_shared<media::VideoEncodeTask>(m_engine.pool(), deliver);
    configureEncoder();
}

void StreamPublisher::configureEncoder() {
    m_encoder->setSettings({m_camera->settings(), m_h264});
}

void StreamPublisher::sendVideo(const QByteArray& body, Instant captured) {
    const MediaPacket packet{MediaPacket::Type::Video, stamp(captured, m_lastPicture), body};
    // A stream must begin with the codec header, behind which comes a key frame.
    m_needsHeader = !isPublishing() || (m_needsHeader && !packet.isCodecHeader());
    m_isStartNoted = m_isStartNoted && isPublishing();
    if (m_needsHeader)
        return;
    // A viewer's paint of the frame stamped T, less this origin and T, is the time from capture to paint.
    if (!std::exchange(m_isStartNoted, true))
        stats::note("publish", m_stream->name() + ' ' + QString::number(stats::nanoseconds(m_start)));
    m_stream->sendMedia(packet);
}

void StreamPublisher::sendSound(const QByteArray& body, Instant captured) {
    if (isPublishing())
        m_stream->sendMedia({MediaPacket::Type::Audio, stamp(captured, m_lastSound), body});
}

bool StreamPublisher::isPublishing() const {
    return m_stream && m_stream->isPublishing();
}

quint32 StreamPublisher::stamp(Instant captured, Instant& last) const {
    last = std::max(last, captured);
    return static_cast<quint32>(std::chrono::round<Milliseconds>(last - m_start).count());
}

} // namespace parlobox
