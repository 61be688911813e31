/*
 * Tests the player windows against a fake engine, with time moved by hand. Assigning the current
 * share file in the model makes the room's window open its engine. The test then reports load
 * state, position and byte counts through that engine and watches how the window pauses, counts
 * down and resumes. Timers run only when the clock is advanced, so a countdown of 20 seconds takes
 * 20 explicit ticks. The player has three windows with an engine each, and the last tests check
 * that closing one leaves the others alone.
 */
#include "client/player/Player.h"

#include "client/core/Core.h"
#include "tests/support/ManualClock.h"
#include "tests/support/Testing.h"

#include <QTemporaryDir>

namespace parlobox {
namespace {

using State = MediaPlayer::State;

/// An engine that does what it is told at once, and reports what the test says.
class FakeMediaPlayer final : public MediaPlayer {
public:
    void open(const MediaSource& source) override {
        opened.push_back(source);
        // Publishing a fresh status also clears the capabilities, so play, pause and seek have no
        // effect until load grants them.
        publish({.state = State::Loading});
    }
    void close() override {
        ++closed;
        publish({});
    }
    void play() override {
        if (status().capabilities.canPlay)
            report([](Status& status) { status.state = State::Playing; });
    }
    void pause() override {
        if (status().capabilities.canPlay)
            report([](Status& status) { status.state = State::Paused; });
    }
    void seek(double seconds) override {
        if (status().capabilities.canSeek)
            seeks.push_back(seconds);
    }

    /// A progressive download of `total` bytes and `duration` seconds that has started to play.
    void load(double duration, qint64 total) {
        // All four capabilities are granted at once, and the state is already Playing, as if the
        // window's automatic start had succeeded.
        publish({.state = State::Playing,
                 .capabilities = {true, true, true, true},
                 .duration = duration,
                 .bytesTotal = total});
    }
    // Edits a copy of the current status and publishes it whole, so fields that the edit does not
    // touch keep their values.
    void report(auto edit) {
        Status next = status();
        edit(next);
        publish(next);
    }
    void fail() { emit mediaError("unreadable"); }

    std::vector<MediaSource> opened;
    int closed = 0;
    std::vector<double> seeks;
};

class Playing : public testing::Test {
protected:
    Playing() {
        core.lang.addLang(
            R"(<lang value="en_US"><node key="Player_PlayerWindow_ReadFailure" value="unreadable"/></lang>)");
        core.lang.changeLan("en_US");
        // Collects the system lines that the player raises, so that a test can count them.
        QObject::connect(&core.notices, &Notices::systemLine, [this](const QString& line) { lines.append(line); });
    }

    void setFile(const QString& fileType, const QString& url = "http://files.example/clip") {
        // Each call creates a new file object with the same ID. The assignment to the model is
        // what sets the player going.
        auto file = std::make_shared<ShareFile>();
        file->id = "1";
        file->fileType = fileType;
        file->url = url;
        core.model.live.currentShareFile = file;
    }
    void addUsers(int count) {
        // IDs start at 0 on every call, so the list must be reset before users are added a second
        // time.
        for (int index = 0; index < count; ++index) {
            User user;
            user.id = QString::number(index);
            core.model.live.userList.add(user);
        }
    }
    /// Plays `seconds` of a file of `total` bytes that has `loaded` bytes so far.
    void reach(double seconds, qint64 loaded) {
        // Both figures are absolute. The lead that the window judges is the loaded bytes minus the
        // share of the total that matches the position.
        engine().report([&](MediaPlayer::Status& status) {
            status.currentTime = seconds;
            status.bytesLoaded = loaded;
        });
    }
    void tick(int seconds = 1) { clock.advance(std::chrono::seconds(seconds)); }
    FakeMediaPlayer& engine() { return *engines[0]; }

    ManualClock clock;
    QTemporaryDir folder;
    Random random{1};
    Core core{clock, clock, random, folder.path()};
    // The engines belong to the player; these pointers only observe them. Index 0 is the room's
    // window, 1 the on-demand window and 2 the one for the portal's video. The vector has to be
    // declared before the player, whose factory fills it.
    std::vector<FakeMediaPlayer*> engines;
    Player player{core, [this] {
                      auto engine = std::make_unique<FakeMediaPlayer>();
                      engines.push_back(engine.get());
                      return engine;
                  }};
    PlayerWindow& window = player.playerWindow;
    QStringList lines;
};

TEST_F(Playing, TheFileTypeDecidesWhatIsPlayedAndHow) {
    struct Case {
        const char* fileType;
        const char* url;
        std::optional<MediaSource> opened;
        bool mp3;
        bool swf;
        bool controls;
    };
    // Types are matched by exact case, so "MP3" is treated like an unknown type. For rtmp
    // addresses the kind depends on the path: "vod" gives a recorded stream and "live" a live one.
    // An html file opens the engine with an empty address, and swf is accepted without using the
    // engine at all.
    const Case cases[] = {
        {"mp4", "http://f.example/a.mp4", MediaSource{"http://f.example/a.mp4", MediaSource::Kind::Video}, false, false,
         false},
        {"mp3", "http://f.example/a.mp3", MediaSource{"http://f.example/a.mp3", MediaSource::Kind::Audio}, true, false,
         true},
        {"rtmp", "rtmp://f.example/vod/clip.mp4",
         MediaSource{"rtmp://f.example/vod/clip.mp4", MediaSource::Kind::RecordedStream}, false, false, false},
        {"rtmpt", "rtmpt://f.example/live/cam",
         MediaSource{"rtmpt://f.example/live/cam", MediaSource::Kind::LiveStream}, false, false, false},
        {"html", "http://f.example/page.html", MediaSource{"", MediaSource::Kind::Video}, false, false, false},
        {"swf", "http://f.example/game.swf", std::nullopt, false, true, true},
        {"MP3", "http://f.example/a.mp3", std::nullopt, false, false, true},
        {"pdf", "http://f.example/a.pdf", std::nullopt, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileType);
        // Set to true before each case, so that a false value afterwards is the work of the new
        // file.
        window.controlsShown = true;
        engine().opened.clear();
        int hidden = 0;
        // The connection ends with this object, which is destroyed before the counter that the
        // handler writes to.
        const QObject scope;
        QObject::connect(&player, &Player::hideVolumeVSlider, &scope, [&] { ++hidden; });
        setFile(c.fileType, c.url);
        EXPECT_EQ(engine().opened.size(), c.opened ? 1u : 0u);
        if (c.opened && !engine().opened.empty()) {
            EXPECT_EQ(engine().opened.back(), *c.opened);
        }
        EXPECT_EQ(player.mp3Flag(), c.mp3);
        EXPECT_EQ(player.swfFlag(), c.swf);
        EXPECT_EQ(window.controlsShown(), c.controls);
        const bool isPlayerType = c.opened || c.swf;
        EXPECT_EQ(hidden, isPlayerType ? 0 : 1);
        EXPECT_EQ(window.startBufferTime(), isPlayerType ? 20 : window.startBufferTime());
    }
    const int closed = engine().closed;
    core.model.live.currentShareFile = nullptr;
    EXPECT_EQ(engine().closed, closed + 1);
}

TEST_F(Playing, ABufferingPauseWaitsForTheLeadThatTheCrowdAndTheCountdownAsk) {
    // With 20 users the high mark is 500000; the first pause raises the low mark to 120000.
    struct Case {
        // Twenty users still count as a small crowd; from 21 on, the high mark is 800000 instead
        // of 500000.
        int users;
        double resumeEarly; ///< during the countdown, above this lead
        double resumeLate;  ///< from the tick that reaches 0 on, at this lead
    };
    // With 20 users the early mark is 820000 and the late one 620000. With 21 they are 1120000 and
    // 920000.
    for (const Case& c :
         {Case{20, 200000 + 500000 + 120000, 500000 + 120000}, Case{21, 200000 + 800000 + 120000, 800000 + 120000}}) {
        SCOPED_TRACE(c.users);
        core.model.live.userList.reset({});
        addUsers(c.users);
        for (const bool early : {true, false}) {
            setFile("flv");
            engine().load(1000, 100'000'000);
            // The lead of 50000 is already small, but at position 0 it must not cause a pause.
            reach(0, 50000);
            EXPECT_FALSE(window.bufferTimerRuns()) << "nothing has been played yet";

            // The lead is 99999 bytes, just too little to go on, so the window pauses the engine
            // and starts the countdown.
            reach(10, 1'000'000 + 99999); // 10 s of 1000 are 1000000 bytes
            ASSERT_TRUE(window.bufferTimerRuns());
            EXPECT_EQ(engine().status().state, State::Paused);
            EXPECT_TRUE(window.loadingPlayer());
            // Each round starts a new file and expects 120000 again, so the raised mark does not
            // grow from one file to the next.
            EXPECT_EQ(window.minBufferBytes, 120000);
            EXPECT_EQ(window.maxBufferBytes, c.users > 20 ? 800000 : 500000);

            if (early) {
                // A lead equal to the early mark keeps the pause; one byte more ends it at the
                // next tick.
                reach(10.0, qint64(1'000'000 + c.resumeEarly));
                tick();
                EXPECT_TRUE(window.bufferTimerRuns()) << "the lead must exceed the early mark";
                reach(10.0, qint64(1'000'000 + c.resumeEarly + 1));
                tick();
            } else {
                // The lead is one byte short of the late mark. Twenty ticks bring the countdown to
                // 0, and the window keeps waiting from there. Reaching the mark exactly is enough
                // now, unlike during the countdown.
                reach(10.0, qint64(1'000'000 + c.resumeLate - 1));
                tick(20);
                EXPECT_TRUE(window.bufferTimerRuns());
                EXPECT_EQ(engine().status().state, State::Paused) << "the play at 0 is followed by a pause";
                reach(10.0, qint64(1'000'000 + c.resumeLate));
                tick();
            }
            EXPECT_FALSE(window.bufferTimerRuns());
            EXPECT_EQ(engine().status().state, State::Playing);
            EXPECT_FALSE(window.loadingPlayer());
        }
    }
}

TEST_F(Playing, ACompleteDownloadEndsTheCountdownAndAShortMediaSkipsIt) {
    setFile("mp4");
    engine().load(100, 1'000'000);
    // At 10 of 100 seconds, 100000 bytes are played and 150000 loaded, so the lead of 50000
    // triggers the pause.
    reach(10, 100'000 + 50000);
    ASSERT_TRUE(window.bufferTimerRuns());
    // With all bytes loaded, the loading display goes at once, whereas the timer stops and play
    // resumes only at the next tick.
    reach(10, 1'000'000);
    EXPECT_FALSE(window.loadingPlayer());
    tick();
    EXPECT_FALSE(window.bufferTimerRuns());
    EXPECT_EQ(window.bufferRectWidth(), window.bufferContainerWidth());
    EXPECT_EQ(engine().status().state, State::Playing);

    // The limit lies at 20 seconds: a media of 19 seconds gets no countdown, one of exactly 20
    // gets the full one.
    for (const auto& [duration, countdown] : {std::pair{19.0, 0}, {20.0, 20}}) {
        setFile("mp4");
        engine().load(duration, 1'000'000);
        EXPECT_EQ(window.startBufferTime(), countdown) << duration;
    }
}

TEST_F(Playing, ANewFileACloseOrAnErrorForgetsTheCountdownAndTheCounts) {
    // Three ways to leave a running countdown: another file, no file, and an engine error. Each
    // must leave the same clean slate.
    const std::function<void()> ends[] = {
        [&] { setFile("mp4", "http://f.example/next.mp4"); },
        [&] { core.model.live.currentShareFile = nullptr; },
        [&] { engine().fail(); },
    };
    for (const auto& end : ends) {
        setFile("mp4");
        engine().load(100, 1'000'000);
        reach(10, 150'000);
        ASSERT_TRUE(window.bufferTimerRuns());

        end();

        EXPECT_FALSE(window.bufferTimerRuns());
        EXPECT_FALSE(window.loadingPlayer());
        EXPECT_EQ(window.bytesLoaded(), 0);
        EXPECT_EQ(window.bytesTotal(), 0);
        EXPECT_EQ(window.bytesPlayed(), 0);
        EXPECT_EQ(window.totalPlayTime(), 0);
        // The next media plays from its start without being paused by the old figures.
        setFile("mp4", "http://f.example/other.mp4");
        engine().load(100, 1'000'000);
        // One second of this media is 10000 bytes, so the lead is 190000 and no pause is due. The
        // three ticks after it would reveal a timer left over from before.
        reach(1, 200'000);
        tick(3);
        EXPECT_EQ(engine().status().state, State::Playing);
    }
}

TEST_F(Playing, AReadFailureIsOneLineForEachStart) {
    setFile("mp4");
    // The second error of the same start adds no line. Opening another file clears the flag, so
    // its first error is reported again.
    engine().fail();
    engine().fail();
    EXPECT_EQ(lines, QStringList{"unreadable"});
    EXPECT_TRUE(window.playerErrorFlag());
    setFile("mp4", "http://f.example/again.mp4");
    EXPECT_FALSE(window.playerErrorFlag());
    engine().fail();
    EXPECT_EQ(lines.size(), 2);
}

TEST_F(Playing, TheSeekButtonsStepFromTheWholeSecond) {
    struct Case {
        PlayerWindow* window;
        double at;
        bool forward;
        double expected;
    };
    PlayerWindow* room = &player.playerWindow;
    // Nothing plays in the on-demand window, so the test puts a media there itself.
    PlayerWindow* dibbling = &player.dibblingWindow;
    dibbling->playerUrl = "http://f.example/demand.mp4";
    dibbling->onPlayer();
    // The room's window steps by 20 seconds and the on-demand window by 10, and the target stays
    // between 0 and the duration of 100. The position is rounded to the nearest second first: 20.4
    // counts as 20 and goes back to 0, while 20.6 counts as 21 and goes back to 1.
    for (const Case& c : {Case{room, 90, true, 100}, Case{room, 80, true, 100}, Case{room, 20, false, 0},
                          Case{room, 21, false, 1}, Case{room, 20.4, false, 0}, Case{room, 20.6, false, 1},
                          Case{dibbling, 95, true, 100}, Case{dibbling, 10, false, 0}, Case{dibbling, 11, false, 1}}) {
        SCOPED_TRACE(testing::Message() << c.window->kind.name << ' ' << c.at << (c.forward ? " forward" : " back"));
        // The cast holds because the fixture's factory creates no other kind of engine.
        FakeMediaPlayer& engine = static_cast<FakeMediaPlayer&>(c.window->mediaPlayer());
        engine.load(100, 1'000'000);
        engine.report([&](MediaPlayer::Status& status) { status.currentTime = c.at; });
        engine.seeks.clear();
        c.forward ? c.window->frontSeek() : c.window->backSeek();
        EXPECT_THAT(engine.seeks, testing::ElementsAre(c.expected));
    }
}

TEST_F(Playing, TheTipsShowMinutesAndPercent) {
    EXPECT_EQ(PlayerWindow::myDataTipFormatter(75), "01:15");
    // Minutes are not carried into hours: 3725 seconds are 62 minutes and 5 seconds.
    EXPECT_EQ(PlayerWindow::myDataTipFormatter(3725), "62:05");
    EXPECT_EQ(PlayerWindow::soundHSliderFormatFunction(0), "0");
    EXPECT_EQ(PlayerWindow::soundHSliderFormatFunction(0.5), "50");
    EXPECT_EQ(PlayerWindow::soundHSliderFormatFunction(1), "100");
}

TEST_F(Playing, ClosingTheOnDemandWindowTellsTheRoomNothing) {
    setFile("mp4");
    const ShareFilePtr roomFile = core.model.live.currentShareFile();
    auto lecture = std::make_shared<ShareFile>();
    player.currentDibbling = lecture;
    FakeMediaPlayer& dibbling = *engines[1];

    // Closing clears only the on-demand file. The room's file stays the same object, and the
    // on-demand engine gets no close call.
    player.dibblingWindow.closePlayer();

    EXPECT_EQ(player.currentDibbling(), nullptr);
    EXPECT_EQ(core.model.live.currentShareFile(), roomFile);
    EXPECT_EQ(dibbling.closed, 0) << "the window leaves its media alone";
}

TEST_F(Playing, ThePortalsVideoPlaysInAPlayerOfItsOwn) {
    setFile("mp4");
    const ShareFilePtr roomFile = core.model.live.currentShareFile();
    player.playDemand("http://f.example/demand.mp4");
    // The address must reach the third engine only; the on-demand engine has opened nothing.
    FakeMediaPlayer& demand = *engines[2];
    ASSERT_EQ(demand.opened.size(), 1u);
    EXPECT_EQ(demand.opened[0].url, "http://f.example/demand.mp4");
    EXPECT_EQ(player.currentDemand()->url(), "http://f.example/demand.mp4");
    EXPECT_EQ(player.currentDibbling(), nullptr);
    EXPECT_TRUE(engines[1]->opened.empty());

    const int roomClosed = engine().closed;
    const int demandClosed = demand.closed;
    // In contrast to the on-demand window, closing this one closes its engine exactly once. The
    // counts taken before show that the room's engine gets no close call from it.
    player.demandWindow.closePlayer();

    EXPECT_EQ(player.currentDemand(), nullptr);
    EXPECT_EQ(demand.closed, demandClosed + 1);
    EXPECT_EQ(core.model.live.currentShareFile(), roomFile);
    EXPECT_EQ(engine().closed, roomClosed);
}

} // namespace
} // namespace parlobox
