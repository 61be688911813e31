#pragma once

#include "platform/media/MediaEngine.h"
#include "platform/media/StreamPlayer.h"
#include "platform/media/StreamPublisher.h"
#include "platform/media/VideoViewer.h"
#include "platform/net/NetConnection.h"
#include "platform/net/NetStream.h"
#include "tests/support/ManualClock.h"
#include "tests/support/media/Listener.h"

// The two ends of a live stream, without any room around them.

namespace parlobox {

/// Connected to `url` when its constructor returns.
struct StreamEnd {
    StreamEnd(const QString& url, const MediaOptions& options);

    ManualClock clock;
    MediaEngine engine;
    NetConnection connection{clock, ObjectEncoding::Amf0};
    NetStream stream{connection};
};

/// Publishes its default camera and microphone as `name`.
struct Sender : StreamEnd {
    Sender(const QString& url, const QString& name,
           const MediaOptions& options = {.cameras = {"pattern"}, .microphones = {"tone"}, .useSystemDevices = false});

    StreamPublisher publisher{engine, stream};
};

/// Plays `name`, takes each frame as a widget would, and keeps all packets.
struct Receiver : StreamEnd {
    Receiver(const QString& url, const QString& name);

    /// Whether pictures of a "pattern" camera come, and their numbers go up.
    [[nodiscard]] bool seesPatternMove();

    StreamPlayer player{engine, stream};
    VideoViewer viewer;
    Listener listener{engine};
    std::vector<MediaPacket> packets;
};

} // namespace parlobox
