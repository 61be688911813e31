#pragma once

#include "platform/amf/Value.h"
#include "platform/media/VideoViewer.h"
#include "platform/system/Clock.h"
#include "platform/system/Observable.h"

#include <memory>
#include <optional>

namespace parlobox {

struct Core;
class MediaEngine;
class NetStream;
class StreamPlayer;

/// One incoming stream with its picture and sound: what the views of a camera, a shared screen and a handwriting
/// board have in common. It plays without a widget, and stops by itself when the connections are closed.
class StreamView : public QObject {
    Q_OBJECT

public:
    StreamView(Core& core, MediaEngine& media);
    ~StreamView() override;

    /// What a widget paints from.
    VideoViewer& picture() { return m_picture; }
    Observable<bool> loading;
    /// As the publisher last reported it, 0 to 50.
    Observable<int> micActivityLevel;

    /// Whether the play-video connection is up.
    bool canOpen() const;
    /// Replaces the stream by a new one, from that peer if there is one, and attaches the picture to it.
    /// It does nothing unless canOpen().
    void open(const Text& peerID);
    /// Asks for a stream by name, on what open() made.
    void play(const QString& name);
    /// The last frame stays, unless the picture is cleared.
    void close();

    /// Both are null between close() and open().
    NetStream* inStream() const { return m_inStream.get(); }
    StreamPlayer* player() const { return m_player.get(); }

    // These do nothing without a stream.
    void setBufferTime(double seconds);
    /// 0 to 1. Anything above 0 also resumes the reception of sound.
    void setSoundValue(double volume);
    double soundValue() const { return m_soundValue; }

signals:
    void netStatus(const QString& code);
    /// The stream has to be opened again: the server refused the request, or its publisher has only now begun.
    /// Never twice within a few seconds, whatever the server says.
    void replayNeeded();

private:
    void onStatus(const Value& info);
    void onMetaDataHandler(const Value& data);
    /// Whether a publish notice tells of a publisher who began after our play. Some servers announce the live
    /// publisher to every new subscriber, and replaying for that would never end.
    bool tellsOfLatePublisher() const;
    void replay();

    Core& m_core;
    MediaEngine& m_media;
    std::unique_ptr<NetStream> m_inStream;
    std::unique_ptr<StreamPlayer> m_player;
    VideoViewer m_picture;
    double m_soundValue = 1;
    /// Of the current play: when it was asked for or last answered, and what came since.
    Milliseconds m_answeredAt{};
    bool m_mediaSincePlay = false;
    bool m_unpublished = false;
    std::optional<Milliseconds> m_replayedAt;
    /// A replay that came too soon after the last one waits here.
    Timer m_pendingReplay;
};

} // namespace parlobox
