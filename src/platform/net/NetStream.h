#pragma once

#include "platform/rtmp/Calls.h"
#include "platform/rtmp/MediaPacket.h"
#include "platform/rtmp/StatusCodes.h"
#include "platform/system/Clock.h"

#include <QObject>

namespace parlobox {

class NetConnection;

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

    /// True from Publish.Start on; media sent before that is dropped, but for codec headers.
    bool isPublishing() const;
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
    double bufferTime() const;

signals:
    void netStatus(const parlobox::Value& info);
    void mediaReceived(const parlobox::MediaPacket& packet);
    void dataReceived(const QString& name, const parlobox::List& args);
};

} // namespace parlobox
