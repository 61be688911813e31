#pragma once

#include "platform/rtmp/Calls.h"
#include "platform/rtmp/MediaGate.h"
#include "platform/rtmp/MediaPacket.h"
#include "platform/rtmp/StatusCodes.h"
#include "platform/rtmp/Transport.h"
#include "platform/system/Clock.h"

#include <QObject>
#include <QPointer>

#include <deque>
#include <vector>

namespace parlobox {

class NetConnection;
class ServerLink;

/// One published or played stream. It ends silently with its connection, and may outlive the connection object.
/// Any handler may close or destroy it.
class NetStream : public QObject {
    Q_OBJECT

public:
    /// In place of a peer id: publish to the peers that subscribe to us, not to the server.
    static constexpr char DIRECT_CONNECTIONS[] = "directConnections";

    /// With a `peerID` the stream is played straight from that peer.
    explicit NetStream(NetConnection& connection, const QString& peerID = {}, QObject* parent = nullptr);
    ~NetStream() override;

    /// publish() and play() replace what the stream did before, and do nothing on a closed connection.
    void publish(const QString& name, const QString& type = "live");
    /// Plays the live stream of that name, else the recorded one, else waits for a publisher.
    void play(const QString& name);
    /// No signal follows.
    void close();

    /// True from Publish.Start on; media sent before that is dropped, but for codec headers and data frames.
    bool isPublishing() const { return m_state == State::Publishing; }
    /// What was last published or played.
    const QString& name() const { return m_name; }
    /// On a slow uplink video is dropped up to the next key frame.
    void sendMedia(const MediaPacket& packet);
    /// Sends a data frame: send("@setDataFrame", {"onMetaData", record}) reaches viewers as "onMetaData".
    void send(const QString& name, const List& args);
    /// Video frames really sent, or received, during the last second.
    double currentFPS() const;

    void pause();
    void resume();
    void seek(Milliseconds position);
    /// These may be set before or after play().
    void receiveAudio(bool wanted);
    void receiveVideo(bool wanted);
    /// Told to the server; holding frames back is up to whoever presents them.
    void setBufferTime(double seconds);
    double bufferTime() const { return m_bufferTime; }

signals:
    void netStatus(const parlobox::Value& info);
    void mediaReceived(const parlobox::MediaPacket& packet);
    void dataReceived(const QString& name, const parlobox::List& args);

private:
    enum class State { Idle, AskingToPublish, Publishing, Playing };

    bool open(State state);
    void command(const QString& name, const List& args);
    void commandWhilePlaying(const QString& name, const List& args);
    void sendBufferTime();
    void transmit(rtmp::Message message);
    void hold(const rtmp::Message& message);

    void receive(const rtmp::Message& message);
    void receiveMedia(const MediaPacket& packet);
    void receiveStatus(const Value& info);
    void fail(const QString& error);
    void countFrame(const MediaPacket& packet);

    QPointer<NetConnection> m_connection;
    Clock& m_clock;
    QString m_peerID;
    QString m_name;
    /// Both are null while idle.
    ServerLink* m_link = nullptr;
    rtmp::TransportPtr m_channel;
    State m_state = State::Idle;

    rtmp::MediaGate m_gate;
    std::vector<rtmp::Message> m_held;
    std::deque<Milliseconds> m_frameTimes;
    /// The time stamp of the latest media, in either direction.
    quint32 m_position = 0;
    double m_bufferTime = 0.1;
    bool m_wantsAudio = true;
    bool m_wantsVideo = true;
};

} // namespace parlobox
