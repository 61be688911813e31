#pragma once

#include "platform/rtmp/LiveStreams.h"
#include "platform/rtmp/MediaGate.h"

namespace parlobox::rtmp {

class Transport;

/// The serving side of one message stream: it obeys publish and play, and relays between the stream and live streams.
/// A server has one for each stream of a client, and a publishing peer one for each subscriber.
class ServedStream : public QObject {
public:
    enum class Access { Play, PublishAndPlay };

    ServedStream(Transport& transport, quint32 id, LiveStreams& streams, Access access);

    /// What is wrong with the message; empty if nothing is.
    [[nodiscard]] QString handle(const Message& message);

private:
    void obey(const Command& command);
    void publish(const QString& name);
    void play(const QString& name);
    void stop();
    void setPaused(bool paused);
    void setWanted(MediaPacket::Type type, bool wanted);

    void catchUp(std::optional<MediaPacket::Type> only = {});
    void forwardMedia(const MediaPacket& packet);
    void forwardData(const QString& name, const List& args);
    void report(const Object& info);
    void send(Message message);

    Transport& m_transport;
    quint32 m_id;
    LiveStreams& m_streams;
    Access m_access;
    QString m_name;
    std::unique_ptr<Publication> m_publication;
    std::unique_ptr<Subscription> m_subscription;
    MediaGate m_gate;
    bool m_paused = false;
    bool m_wantsAudio = true;
    bool m_wantsVideo = true;
};

} // namespace parlobox::rtmp
