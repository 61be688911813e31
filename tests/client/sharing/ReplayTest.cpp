#include "client/sharing/SharedStreamViews.h"
#include "client/streams/VideoView.h"
#include "platform/net/NetStream.h"
#include "platform/rtmp/StatusCodes.h"
#include "tests/support/net/ScriptedServer.h"
#include "tests/support/streams/StreamsFixture.h"

namespace parlobox {
namespace {

using namespace status;

/// A video server that answers every stream and play by itself, and tells each new subscriber of a live stream that
/// its publisher is there, as some servers do.
class Announcing : public StreamsFixture {
protected:
    struct Kind {
        const char* name;
        std::function<StreamView&(Announcing&)> start;
        /// From asking for the stream to playing it.
        Milliseconds delay;
    };

    Announcing() {
        scripted.connect(server.url());
        EXPECT_TRUE(server.accept());
        EXPECT_TRUE(waitUntil([&] { return scripted.connected(); }));
        scripted.addMethod("mark", [this](const List&) { return ++m_marked; });
        model.connections.videoNetConnection = &scripted;
    }

    static std::vector<Kind> kinds() {
        return {{"camera",
                 [](Announcing& test) -> StreamView& {
                     test.camera.user = test.ann;
                     test.camera.playVideo(true);
                     return test.camera;
                 },
                 1s},
                {"screen",
                 [](Announcing& test) -> StreamView& {
                     test.model.live.currentShareScreenUser = test.ann;
                     test.screen.playShareScreen();
                     return test.screen;
                 },
                 2s},
                {"board",
                 [](Announcing& test) -> StreamView& {
                     test.board.user = test.ann;
                     return test.board;
                 },
                 2s}};
    }

    /// Answers what the client asked since the last time; false when it had asked nothing.
    bool serve() {
        bool answered = false;
        for (; m_read < server.heard.size(); ++m_read) {
            const rtmp::Message& message = server.heard[m_read];
            const rtmp::Parsed<rtmp::Command> command =
                rtmp::isCommand(message.type) ? rtmp::parseCommand(message) : rtmp::Parsed<rtmp::Command>();
            if (!command)
                continue;
            if (command->name == "createStream") {
                server.send(rtmp::toMessage(command->result(++m_streams)));
                answered = true;
            } else if (command->name == "play") {
                ++plays;
                playedOn = message.streamId;
                server.tell(playedOn, PLAY_RESET);
                server.tell(playedOn, PLAY_START);
                if (live)
                    server.tell(playedOn, PLAY_PUBLISH_NOTIFY);
                answered = true;
            }
        }
        return answered;
    }
    /// Returns when both sides have read all that the other said, and the server has answered it.
    void settle() {
        do {
            server.send(rtmp::toMessage(rtmp::Command{"mark"}));
            const int sent = ++m_marks;
            ASSERT_TRUE(waitUntil([&] { return m_marked == sent; }));
            scripted.call("sync");
            ASSERT_TRUE(server.await("sync", nullptr));
        } while (serve());
    }
    void pass(Milliseconds span) {
        settle();
        clock.advance(span, [this] { settle(); });
        settle();
    }
    void sendVideo() {
        rtmp::Message frame = rtmp::toMessage({MediaPacket::Type::Video, 0, QByteArray::fromHex("1701000000")});
        frame.streamId = playedOn;
        server.send(frame);
        settle();
    }
    /// Counts the media that reach the view's stream as it is now.
    void countMedia(StreamView& view) {
        ASSERT_NE(view.inStream(), nullptr);
        QObject::connect(view.inStream(), &NetStream::mediaReceived, &m_counter, [this] { ++frames; });
    }

    ScriptedServer server;
    NetConnection scripted{clock};
    UserPtr ann = makeUser("8");
    VideoView camera{streams};
    ShareScreenView screen{core, media};
    HandwriteVideo board{core, media};
    /// Whether the stream has a publisher, which the server then announces at every play.
    bool live = true;
    int plays = 0;
    quint32 playedOn = 0;
    int frames = 0;

private:
    std::size_t m_read = 0;
    quint32 m_streams = 0;
    int m_marks = 0;
    int m_marked = 0;
    QObject m_counter;
};

TEST_F(Announcing, APublisherAnnouncedAtEveryPlayIsPlayedOnceAndItsVideoFlows) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        plays = frames = 0;
        StreamView& view = kind.start(*this);
        pass(3s);
        ASSERT_EQ(plays, 1);
        countMedia(view);
        NetStream* const first = view.inStream();

        for (int second = 0; second < 10; ++second) {
            sendVideo();
            pass(1s);
        }

        EXPECT_EQ(plays, 1);
        EXPECT_EQ(view.inStream(), first);
        EXPECT_EQ(frames, 10);

        // Long after the answer, a notice while the pictures come tells of no new publisher either.
        server.tell(playedOn, PLAY_PUBLISH_NOTIFY);
        pass(5s);
        EXPECT_EQ(plays, 1);
        EXPECT_EQ(view.inStream(), first);
        view.close();
    }
}

// The publisher comes two seconds after the play, then starts again twice in a moment.
TEST_F(Announcing, APublisherWhoBeginsLaterIsReplayedForOnceInAFewSeconds) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        live = false;
        plays = frames = 0;
        StreamView& view = kind.start(*this);
        pass(3s);
        ASSERT_EQ(plays, 1);

        live = true;
        server.tell(playedOn, PLAY_PUBLISH_NOTIFY);
        pass(kind.delay);
        ASSERT_EQ(plays, 2);
        countMedia(view);
        sendVideo();
        EXPECT_EQ(frames, 1);

        for (int restart = 0; restart < 2; ++restart) {
            server.tell(playedOn, PLAY_UNPUBLISH_NOTIFY);
            server.tell(playedOn, PLAY_PUBLISH_NOTIFY);
        }
        pass(500ms);
        EXPECT_EQ(plays, 2) << "too soon after the last replay";
        pass(10s);
        EXPECT_EQ(plays, 3);
        view.close();
    }
}

} // namespace
} // namespace parlobox
