#pragma once

#include "client/core/Core.h"
#include "client/streams/Streams.h"
#include "devserver/media/MediaServer.h"
#include "devserver/media/VideoApplication.h"
#include "platform/media/MediaEngine.h"
#include "platform/net/NetConnection.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Testing.h"

#include <QTemporaryDir>

namespace parlobox {

/// The streams of one client and nothing above them: user "7", the host of a Train room, connected to a bare server.
class StreamsFixture : public testing::Test {
protected:
    static constexpr char OWN_STREAM[] = "web7_v";

    explicit StreamsFixture(const QStringList& cameras = {"pattern:A", "pattern:B"},
                            const QStringList& microphones = {"tone:440", "tone:880"});

    /// His stream is "web", the id and "_v".
    static UserPtr makeUser(const QString& id, const QString& name = {});

    /// Returns when the server has handled all that was sent, and its answers have arrived.
    void sync();
    /// Moves the clock, with the connections in sync after every timer.
    void advance(Milliseconds span);
    /// These three sync() first.
    QStringList liveStreams();
    int viewersOf(const QString& name);
    /// What the client has called since the last time, each as the method's name and its arguments.
    List takeCalls();
    Value stored(const char* key) const;

    ManualClock clock;
    devserver::VideoApplication application;
    rtmp::LiveStreams& relay = *application.streams();
    devserver::MediaServer server{clock};

    QTemporaryDir storeFolder;
    Random random{1};
    MediaEngine media;
    NetConnection connection{clock};
    Core core{clock, clock, random, storeFolder.path()};
    QmliveModelLocator& model = core.model;
    Streams streams{core, media};
    /// The ids for which a replay was asked.
    QStringList replays;

private:
    List m_calls;
};

} // namespace parlobox
