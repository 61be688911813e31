/*
 * Plays files through the shared player of real clients and judges the result by what appears in
 * the picture. Each clip carries a readable number in its frames, so a test can tell whether a
 * picture exists, which second of the clip it belongs to and whether it moves. A file goes from
 * the server's media folder, or from an RTMP server, into the room as its current file, and the
 * checks then read the state and frame of a participant's player. Decoding and downloading take
 * real time and are waited for by polling, while what travels through the room is awaited with
 * settle().
 */
#include "client/player/Player.h"
#include "client/session/Session.h"
#include "tests/support/NginxRtmp.h"
#include "tests/support/classroom/Classroom.h"
#include "tests/support/media/FrameNumber.h"
#include "tests/support/media/NumberedClip.h"

#include <QFile>
#include <QTest>

#include <cmath>

namespace parlobox {
namespace {

using State = MediaPlayer::State;

// The checks turn seconds into frame numbers by this rate, so second 30 is looked for near frame
// 300. It has to agree with the rate at which the clips are made.
constexpr int FPS = 10;

class MediaPlayback : public ClassroomTest {
protected:
    /// Puts a file where the server serves media, and returns its address.
    QString serve(const QString& name, const QByteArray& bytes) {
        QFile file(classroom.server.mediaFolder() + '/' + name);
        // Comparing sizes makes a short write fail too. The file object closes when the method
        // returns, so the content is complete before the caller has the address.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return classroom.server.httpUrl("/media/" + name);
    }
    /// Makes the file the room's current one, as the shared-files window does.
    void open(Participant& presenter, const QString& fileType, const QString& url) {
        ShareFile file;
        // A fresh id for each call keeps two files opened in one test apart, even when they share
        // the name "clip" or the address.
        file.id = QString::number(++m_lastID);
        file.fileName = "clip";
        file.fileType = fileType;
        file.url = url;
        EXPECT_TRUE(presenter.player.playShareFile(file));
        classroom.settle();
    }

    static PlayerWindow& playerOf(Participant& participant) { return participant.player.playerWindow; }
    static const MediaPlayer::Status& statusOf(Participant& participant) {
        return playerOf(participant).mediaPlayer().status();
    }
    // Empty both while there is no picture and when the picture shows no readable number, so
    // callers have to test it before using the value.
    static std::optional<int> frameOf(Participant& participant) {
        const QImage& frame = playerOf(participant).mediaPlayer().frame();
        return frame.isNull() ? std::nullopt : readFrameNumber(frame);
    }
    /// Whether the picture shows a frame near `frame`, or any frame when none is given, and then moves on.
    static bool plays(Participant& participant, std::optional<int> near = {}) {
        std::optional<int> first;
        return waitUntil([&] {
            const std::optional<int> number = frameOf(participant);
            // The first number counts only within two seconds of `near`: after a seek to frame 300
            // that is 280 to 320. A frame left over from before the seek, say 40, is passed over
            // instead of becoming the starting point.
            if (number && !first && (!near || std::abs(*number - *near) <= 2 * FPS))
                first = number;
            // Five frames are half a second of the clip. The difference is signed, so neither a
            // frozen picture nor a jump backwards counts as playing.
            return first && number && *number - *first >= 5;
        });
    }
    // Waits for the state, because a failure may show only some time after the file was opened.
    bool isFailed(Participant& participant) {
        return waitUntil([&] { return statusOf(participant).state == State::Failed; });
    }

private:
    int m_lastID = 0;
};

TEST_F(MediaPlayback, AnMp4PlaysForAllSeeksForOneAndClosesForAll) {
    Participant& host = classroom.join("host");
    Participant& ann = classroom.join("ann");
    // Forty seconds are 400 frames, which leaves ten seconds to play after the seek to 30.
    open(host, "mp4", serve("clip.mp4", NumberedClip{.seconds = 40}.make("mp4")));

    ASSERT_TRUE(plays(host, 0));
    ASSERT_TRUE(plays(ann, 0));
    EXPECT_EQ(host.model().view.panel(), Panel::Player);

    playerOf(ann).seekTo(30);
    ASSERT_TRUE(plays(ann, 30 * FPS));
    // Frame 150 is half way to the seek's target. The host started near 0 and may have played on
    // during the waits, but must not have followed the jump.
    EXPECT_LT(*frameOf(host), 15 * FPS) << "a seek is the seeking client's own";

    // The host's pause is mirrored, but no client applies it.
    playerOf(host).play();
    // Called while the clip is playing, play() pauses it.
    ASSERT_TRUE(waitUntil([&] { return statusOf(host).state == State::Paused; }));
    classroom.settle();
    // No position is given, since only the movement of Ann's picture matters here.
    EXPECT_TRUE(plays(ann));

    playerOf(host).closePlayer();
    classroom.settle();
    for (Participant* participant : {&host, &ann}) {
        EXPECT_EQ(participant->model().live.currentShareFile(), nullptr);
        EXPECT_EQ(statusOf(*participant).state, State::Empty);
        EXPECT_TRUE(playerOf(*participant).mediaPlayer().frame().isNull());
        EXPECT_EQ(participant->model().view.panel(), Panel::WhiteBoard);
    }
    // Closing in the middle of a clip must not be taken for a failure to read it.
    EXPECT_EQ(host.systemLines.filter(host.text("Player_PlayerWindow_ReadFailure")).size(), 0);
}

TEST_F(MediaPlayback, AThrottledDownloadPausesAndResumesByTheRule) {
    // At 256 kbit/s the sound alone comes to about 32,000 bytes a second, or some 1.9 MB in all.
    // The file is thus well above the 820,000 bytes of lead that the strictest mark below asks
    // for.
    const NumberedClip clip{.seconds = 60, .audioArguments = "-f lavfi -i anoisesrc=r=44100 -c:a aac -b:a 256k"};
    const QByteArray bytes = clip.make("mp4");
    // For a file of 2,400,000 bytes, a second of the clip takes 40,000 bytes and the server sends
    // 13,333. The limit is set before the file is opened, so it holds from the first byte.
    const qint64 rate = bytes.size() / qint64(clip.seconds) / 3;
    classroom.server.settings().mediaBytesPerSecond = rate;
    Participant& host = classroom.join("host");
    PlayerWindow& player = playerOf(host);
    open(host, "mp4", serve("clip.mp4", bytes));

    // The download comes at a third of the pace of playing, so the lead soon runs short.
    for (int step = 0; step < 300 && !player.bufferTimerRuns(); ++step) {
        // Real time and the test clock move by the same 100 ms, so the download and the player's
        // timers keep pace. The loop gives up after 300 steps, or 30 seconds.
        QTest::qWait(100);
        classroom.clock.advance(100ms);
    }
    ASSERT_TRUE(player.bufferTimerRuns())
        << player.bytesLoaded() << " of " << player.bytesTotal() << " at " << player.currentPlayTime() << " s";
    ASSERT_TRUE(waitUntil([&] { return statusOf(host).state == State::Paused; }));
    EXPECT_TRUE(player.loadingPlayer());
    EXPECT_FALSE(player.playerFlag());
    EXPECT_EQ(player.bufferCount, 1);
    const double played = player.bytesPlayed();
    // The later checks compare with this value, which says something only if playing had begun
    // before the shortage.
    ASSERT_GT(played, 0);
    const double lowMark = player.minBufferBytes;
    const double highMark = player.maxBufferBytes;
    EXPECT_EQ(lowMark, 120000);
    EXPECT_EQ(highMark, 500000);

    // Each second brings a third of a second's bytes and one tick of the countdown.
    int ticks = 0;
    while (player.bufferTimerRuns() && ticks < 200) {
        QTest::qWait(100);
        // Lead and countdown are read before the clock moves, because the tick decides by them and
        // may change them.
        const double lead = player.lead();
        const int countdown = player.startBufferTime();
        classroom.clock.advance(1s);
        ++ticks;
        // The tick first counts down: from 1 it reaches 0 and the relaxed mark of 620,000 bytes
        // applies, while from 2 it reaches 1 and 820,000 are still needed.
        const bool overdue = countdown - 1 <= 0;
        if (player.bufferTimerRuns()) {
            EXPECT_LE(lead, overdue ? lowMark + highMark : 200000 + highMark + lowMark) << ticks;
            EXPECT_TRUE(player.loadingPlayer());
        } else {
            // The timer has stopped in this tick, so the lead must have reached the mark that was
            // in force.
            EXPECT_GE(lead, overdue ? lowMark + highMark : 200000 + highMark + lowMark) << ticks;
        }
    }
    EXPECT_FALSE(player.bufferTimerRuns());
    EXPECT_GT(ticks, 20) << "at this pace only the relaxed mark is reached";
    // The file is not complete yet, so it was the lead and not the end of the download that let
    // playing resume.
    EXPECT_LT(player.bytesLoaded(), player.bytesTotal());
    EXPECT_EQ(player.bytesPlayed(), played) << "nothing played while the countdown ran";
    EXPECT_TRUE(waitUntil([&] { return statusOf(host).state == State::Playing; }));
    EXPECT_FALSE(player.loadingPlayer());
    EXPECT_TRUE(waitUntil([&] { return player.bytesPlayed() > played; }));
}

TEST_F(MediaPlayback, ARecordedStreamPlaysFromAnRtmpServer) {
    NginxRtmp nginx;
    const QString url = nginx.addRecording(
        "clip.flv", NumberedClip{.seconds = 30, .audioArguments = "-f lavfi -i sine -ar 44100"}.make("flv"));
    Participant& host = classroom.join("host");
    Participant& ann = classroom.join("ann");
    open(host, "rtmp", url);

    EXPECT_TRUE(plays(host, 0));
    EXPECT_TRUE(plays(ann, 0));
    // The stream reports no size, so there is no total against which a played part could be
    // measured.
    EXPECT_EQ(statusOf(ann).bytesTotal, 0);
    EXPECT_EQ(playerOf(ann).playerRectWidth(), 0) << "a stream's played part is not drawn";
    EXPECT_TRUE(ann.systemLines.filter(ann.text("Player_PlayerWindow_ReadFailure")).isEmpty());
}

TEST_F(MediaPlayback, WhatCannotBePlayedIsReportedOnceAndTheRoomGoesOn) {
    const QByteArray clip = NumberedClip{.seconds = 20}.make("mp4");
    // Only the bytes from "moov" up to "mdat" are changed in this copy, so the length stays the
    // same. It relies on the index coming before the media data.
    QByteArray damaged = clip;
    // The index is scrambled, and with it every track's description.
    for (qsizetype at = damaged.indexOf("moov") + 4; at < damaged.indexOf("mdat"); ++at)
        damaged[at] = char(at * 31);
    const QString good = serve("good.mp4", clip);
    Participant& host = classroom.join("host");
    // With a plugin that does not exist, Ann's player fails on good files as well.
    Participant& ann = classroom.join("ann", {.player = {.useSoundDevice = false, .plugin = "absent"}});
    const QString readFailure = host.text("Player_PlayerWindow_ReadFailure");

    // The second address names a file that exists and can be played, so only its scheme can be the
    // ground for refusing it.
    const std::pair<QString, QString> refused[] = {
        {"mp4", serve("damaged.mp4", damaged)},
        {"mp4", "file://" + classroom.server.mediaFolder() + "/good.mp4"},
        {"flv", "ftp://" + QUrl(good).host() + "/good.mp4"},
    };
    for (const auto& [fileType, url] : refused) {
        SCOPED_TRACE(url.toStdString());
        host.systemLines.clear();
        open(host, fileType, url);
        ASSERT_TRUE(isFailed(host));
        // Leaves time for a second report to arrive; without the pause, a count of one might
        // merely be early.
        QTest::qWait(300);
        EXPECT_EQ(host.systemLines.filter(readFailure).size(), 1);
        EXPECT_FALSE(playerOf(host).playerFlag());
        EXPECT_TRUE(playerOf(host).mediaPlayer().frame().isNull());
    }

    // A movie is never run.
    open(host, "swf", serve("game.swf", clip));
    // The bytes are those of the good clip, so the type alone keeps them from the media player.
    EXPECT_TRUE(host.player.swfFlag());
    EXPECT_EQ(statusOf(host).state, State::Empty);

    // Her player has failed on the earlier files too, and only the report for this one is to be
    // counted.
    ann.systemLines.clear();
    open(host, "mp4", good);
    EXPECT_TRUE(plays(host, 0));
    ASSERT_TRUE(isFailed(ann)) << "without its plugin the player cannot start";
    EXPECT_EQ(ann.systemLines.filter(readFailure).size(), 1);
    EXPECT_FALSE(playerOf(ann).playerFlag());

    // Both are still in the room, where the file ends for everybody.
    playerOf(host).closePlayer();
    classroom.settle();
    EXPECT_EQ(ann.model().live.currentShareFile(), nullptr);
    EXPECT_EQ(statusOf(ann).state, State::Empty);
    EXPECT_EQ(ann.state(), STATE_VIEW_ROOM);
}

TEST_F(MediaPlayback, ThePortalsOnDemandVideoPlaysInAWindowOfItsOwn) {
    const QString url = serve("lecture.mp4", NumberedClip{.seconds = 20}.make("mp4"));
    // The client is launched but joins no room, as the portal's video does not need one.
    Participant& ann = classroom.launch();
    ann.session.portal.jsCallAsDemand(url);

    PlayerWindow& demand = ann.player.demandWindow;
    // Follows the numbers as plays() does, which looks only at the shared player's window and not
    // at this one.
    std::optional<int> first;
    EXPECT_TRUE(waitUntil([&] {
        const QImage& frame = demand.mediaPlayer().frame();
        const std::optional<int> number = frame.isNull() ? std::nullopt : readFrameNumber(frame);
        first = first ? first : number;
        return first && number && *number - *first >= 5;
    }));
    EXPECT_NE(ann.player.currentDemand(), nullptr);
    EXPECT_EQ(ann.player.currentDibbling(), nullptr) << "the on-demand window is not the portal's";
    demand.closePlayer();
    EXPECT_EQ(ann.player.currentDemand(), nullptr);
    EXPECT_EQ(demand.mediaPlayer().status().state, State::Empty);
}

} // namespace
} // namespace parlobox
