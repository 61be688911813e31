/*
 * Plays real media through the plugin and judges the result by the colour of the frames, the
 * status and the signals. Clips are made with ffmpeg and come from a web server that can hold back
 * or cut off a download, or from an RTMP server. A manual clock drives the time limits, so no test
 * waits for one in real time. The tests cover formats, seeking, looping, slow and broken
 * downloads, refused input, and recorded and live streams.
 */
#include "platform/player/PluginPlayer.h"

#include "devserver/DevServer.h"
#include "platform/http/Http.h"
#include "tests/support/Ffmpeg.h"
#include "tests/support/GatedWebServer.h"
#include "tests/support/ManualClock.h"
#include "tests/support/NginxRtmp.h"
#include "tests/support/Spawn.h"
#include "tests/support/Testing.h"

#include <QSignalSpy>

#include <cmath>

namespace parlobox {
namespace {

using State = MediaPlayer::State;

/// 'r', 'g' or 'b' for a frame of that colour.
char colourOf(const QImage& frame) {
    // A null frame counts as black, which yields '?'.
    const QRgb pixel = frame.isNull() ? 0 : frame.pixel(frame.rect().center());
    // Red, green and blue set the bits 1, 2 and 4, and the sum picks the letter: blue alone is 4
    // and gives 'b', while yellow is 1 + 2 = 3 and gives '?'. The threshold absorbs the small
    // shifts of lossy coding.
    const int channels = (qRed(pixel) > 128) | (qGreen(pixel) > 128) << 1 | (qBlue(pixel) > 128) << 2;
    return "?rg?b???"[channels];
}

class Player : public testing::Test {
protected:
    Player() {
        QObject::connect(&player, &MediaPlayer::frameChanged, [this] {
            // Adds a letter when the colour changes: frames red, red, blue give "rb".
            if (const char colour = colourOf(player.frame()); !player.frame().isNull() && !colours.ends_with(colour))
                colours += colour;
        });
    }

    void open(const QString& url) {
        // Cleared first, so that a frame shown during open() is kept.
        colours.clear();
        player.open(MediaSource::fromUrl(url));
    }
    bool reaches(State state) {
        return waitUntil([&] { return status.state == state; });
    }
    bool shows(char colour) {
        return waitUntil([&] { return colourOf(player.frame()) == colour; });
    }

    // Server, clock and Http are declared before the player that uses them, and so outlive it.
    GatedWebServer server;
    ManualClock clock;
    Http http{clock};
    PluginPlayer player{http, clock, {.useSoundDevice = false}};
    // A reference, so it shows the player's present state whenever it is read.
    const MediaPlayer::Status& status = player.status();
    QSignalSpy errors{&player, &MediaPlayer::mediaError};
    /// The colours shown since the last open, without repeats.
    std::string colours;
};

TEST_F(Player, ShowsAndSeeksEachVideoFormat) {
    player.setAutoPlay(false);
    // Without "faststart" an MP4 has its index at the end.
    for (const auto& [extension, options] :
         {std::pair{"flv", "-ar 44100"}, {"mp4", ""}, {"f4v", "-movflags faststart"}}) {
        SCOPED_TRACE(extension);
        // The argument is the length of one colour: 4 gives 12 seconds, red up to 4, green up to
        // 8, then blue.
        const QByteArray clip = makeMedia(extension, colourClip(4) + ' ' + options);
        open(server.serve(QString("/clip.") + extension, clip));
        ASSERT_TRUE(shows('r'));
        ASSERT_TRUE(waitUntil([&] { return status.bytesLoaded == clip.size() && status.capabilities.hasAudio; }));
        EXPECT_EQ(status.state, State::Ready);
        EXPECT_EQ(status.bytesTotal, clip.size());
        EXPECT_NEAR(status.duration, 12, 0.3);
        EXPECT_EQ(status.pictureSize, QSize(160, 120));

        // Forward past green, then back to it. The log must read "rbg", so green may not flash by
        // on the way to blue.
        player.seek(10);
        ASSERT_TRUE(shows('b'));
        player.seek(6);
        ASSERT_TRUE(shows('g'));
        EXPECT_TRUE(waitUntil([&] { return std::abs(status.currentTime - 6) < 0.6; }));
        EXPECT_EQ(colours, "rbg");
    }
    EXPECT_EQ(errors.size(), 0);
}

TEST_F(Player, FitsEvenAPausedOrRotatedPictureToTheView) {
    QByteArray clip = makeMedia("mp4", colourClip(1));
    const QByteArray upright = QByteArray::fromHex("00010000 00000000 00000000 00000000 00010000");
    // Puts in as many bytes as it takes out, 20, so nothing else in the file moves.
    clip.replace(clip.indexOf(upright, clip.indexOf("tkhd")), upright.size(),
                 QByteArray::fromHex("00000000 00010000 00000000 ffff0000 00000000"));
    player.setAutoPlay(false);
    open(server.serve("/clip.mp4", clip));
    ASSERT_TRUE(shows('r'));

    player.setViewSize({1000, 300});

    // The height limits the size: 160x120 scaled to 300 lines is 160 * 300 / 120 = 400 wide, well
    // within 1000. The player is not running, so the new size needs a redraw of the same frame.
    ASSERT_TRUE(waitUntil([&] { return player.frame().size() == QSize(400, 300); }));
    EXPECT_EQ(colourOf(player.frame()), 'r');
    // Reads the stored pixel itself, because QImage::pixel() reports RGB32 as opaque whatever its
    // alpha byte holds.
    EXPECT_EQ(qAlpha(*reinterpret_cast<const QRgb*>(player.frame().constBits())), 255);
}

TEST_F(Player, RewindsAtTheEndAndGoesOnOnlyWhenLooping) {
    open(server.serve("/clip.mp4", makeMedia("mp4", colourClip(0.5))));
    ASSERT_TRUE(reaches(State::Ready));
    // Playback has run through the 1.5 seconds by itself and gone back to the first colour,
    // without starting over.
    ASSERT_TRUE(waitUntil([&] { return colourOf(player.frame()) == 'r' && status.currentTime < 0.2; }));

    QSignalSpy states(&player, &MediaPlayer::stateChanged);
    colours.clear();
    player.setLoop(true);
    player.play();
    // Blue followed by red means that the clip has wrapped around.
    ASSERT_TRUE(waitUntil([&] { return colours.find("br") != std::string::npos; })) << colours;
    // A loop may not pass through Ready, which would look like the end to a listener.
    for (const QVariantList& state : states)
        EXPECT_NE(state[0].value<State>(), State::Ready);

    player.close();
    EXPECT_EQ(status.state, State::Empty);
    EXPECT_TRUE(player.frame().isNull());
}

TEST_F(Player, SoundStartsBeforeItsDownloadEndsWhichGoesOnWhilePaused) {
    for (const QString extension : {"mp3", "wav"}) {
        SCOPED_TRACE(extension.toStdString());
        const QByteArray song = makeMedia(extension, "-f lavfi -i sine=440:d=120 -fflags bitexact");
        // Set before open(), so that the download stops at half the file from the outset.
        server.sendUpTo(song.size() / 2);
        open(server.serve("/song." + extension, song));
        ASSERT_TRUE(waitUntil([&] { return status.currentTime > 0.2; }));
        EXPECT_NEAR(status.duration, 120, 1);
        EXPECT_EQ(status.bytesTotal, song.size());
        EXPECT_TRUE(status.pictureSize.isEmpty());

        player.pause();
        ASSERT_TRUE(waitUntil([&] { return status.bytesLoaded == song.size() / 2; }));
        player.seek(110);
        ASSERT_TRUE(waitUntil([&] { return status.currentTime > 50; }));
        // Half of the 120 seconds has arrived, so a seek to 110 ends near 60.
        EXPECT_NEAR(status.currentTime, 60, 2) << "a seek stops where the download has come";

        // Without an argument the gate opens fully. The rest must load although the player is
        // paused, and must not start it.
        server.sendUpTo();
        EXPECT_TRUE(waitUntil([&] { return status.bytesLoaded == song.size(); }));
        EXPECT_EQ(status.state, State::Paused);
    }
}

TEST_F(Player, WaitsForAStarvedDownloadAndReportsABrokenOne) {
    const QByteArray song = makeMedia("wav", "-f lavfi -i sine=440:d=60");
    // A twentieth of 60 seconds is 3 seconds of sound, so the player runs dry soon after it
    // starts.
    server.sendUpTo(song.size() / 20);
    open(server.serve("/song.wav", song));
    ASSERT_TRUE(waitUntil([&] { return status.state == State::Buffering && status.currentTime > 1; }));

    server.sendUpTo(song.size() / 2);
    // A time beyond 3.2 shows that it plays from the second portion, not from what it had at
    // first.
    ASSERT_TRUE(waitUntil([&] { return status.state == State::Playing && status.currentTime > 3.2; }));

    server.dropConnections();
    EXPECT_TRUE(reaches(State::Failed));
    EXPECT_EQ(errors.size(), 1);
    EXPECT_EQ(status.bytesTotal, 0);
}

TEST_F(Player, ShowsAStillPictureAndFollowsAManifest) {
    open(server.serve("/photo.png", makeMedia("png", "-f lavfi -i color=blue:30x20 -frames 1")));
    ASSERT_TRUE(shows('b'));
    EXPECT_EQ(status.pictureSize, QSize(30, 20));
    EXPECT_EQ(status.capabilities, MediaPlayer::Capabilities());

    player.setAutoPlay(false);
    server.serve("/clip.mp4", makeMedia("mp4", colourClip(1)));
    // The relative "clip.mp4" is resolved against the address of the manifest.
    open(server.serve("/list.f4m", R"(<manifest><media url="clip.mp4"/></manifest>)"));
    EXPECT_TRUE(shows('r'));
}

TEST_F(Player, WhatCannotBePlayedIsOneErrorAndLeadsNowhere) {
    const QByteArray clip = makeMedia("mp4", colourClip(1));
    // A playable clip that the playlists below point to. If the player followed one of them, the
    // request would show in the server's list.
    const QByteArray bait = server.serve("/bait.mp4", clip).toUtf8();
    const QString urls[] = {
        server.url("/missing.mp4"),
        server.serve("/empty.mp4", ""),
        server.serve("/cut.mp4", clip.left(clip.size() / 3)),
        server.serve("/noise.flv", QByteArray("noise").repeated(5000)),
        server.serve("/noise.png", "noise"),
        server.serve("/noise.f4m", "noise"),
        server.serve("/clip.swf", clip),
        server.serve("/list.m3u", "#EXTM3U\n" + bait + '\n'),
        server.serve("/list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:3\n#EXTINF:3,\n" + bait + "\n#EXT-X-ENDLIST\n"),
        server.serve("/list.edl", "# mpv EDL v0\n" + bait + '\n'),
        server.serve("/joined.mp4", "ffconcat version 1.0\nfile " + bait + '\n'),
        "av://lavfi:color=red",
        "rtmp://127.0.0.1:1/live/nobody",
    };
    for (const QString& url : urls) {
        SCOPED_TRACE(url.toStdString());
        errors.clear();
        open(url);
        // The error comes later from the event loop, not from inside open(), so a caller can still
        // finish its own work first.
        EXPECT_EQ(errors.size(), 0);
        EXPECT_TRUE(reaches(State::Failed));
        EXPECT_EQ(errors.size(), 1);
        EXPECT_EQ(colours, "");
        // Neither call may revive a failed player or make it request something.
        player.play();
        player.seek(1);
    }
    EXPECT_THAT(server.requestedPaths(), testing::Not(testing::Contains("/bait.mp4")));

    player.setAutoPlay(false);
    // Proves that the bait itself plays, so its absence from the requests means that no list was
    // followed.
    open(bait);
    EXPECT_TRUE(shows('r'));
}

TEST_F(Player, AMissingPluginIsAMediaError) {
    PluginPlayer bare(http, clock, {.plugin = "absent"});
    QSignalSpy bareErrors(&bare, &MediaPlayer::mediaError);
    bare.open({server.serve("/clip.mp4", "unread")});
    ASSERT_TRUE(waitUntil([&] { return !bareErrors.isEmpty(); }));
    EXPECT_EQ(bareErrors[0][0].toString(), "the player plugin is missing");
}

TEST_F(Player, AHandlerMayCloseThePlayerAtAnyMoment) {
    const QString url = server.serve("/clip.mp4", makeMedia("mp4", colourClip(1)));
    const auto closeOn = [&](auto signal) {
        // The connection ends with this object, so each run has just the handler for its own
        // signal.
        const QObject scope;
        QObject::connect(&player, signal, &scope, [this] { player.close(); });
        open(url);
        EXPECT_TRUE(reaches(State::Empty));
        // Closing from within a signal must leave a reset status; the code that emitted it may not
        // fill in values afterwards.
        EXPECT_EQ(status.duration, 0);
    };
    closeOn(&MediaPlayer::stateChanged);
    closeOn(&MediaPlayer::bytesLoadedChanged);
    closeOn(&MediaPlayer::capabilitiesChanged);
    closeOn(&MediaPlayer::frameChanged);
    EXPECT_EQ(errors.size(), 0);
}

TEST_F(Player, PlaysAndSeeksARecordedStream) {
    NginxRtmp nginx;
    // Three colours of 40 seconds make 120, so 90 lies in blue and 50 in green.
    open(nginx.addRecording("clip.flv", makeMedia("flv", colourClip(40) + " -ar 44100 -flvflags add_keyframe_index")));
    ASSERT_TRUE(shows('r'));
    ASSERT_TRUE(waitUntil([&] { return status.currentTime > 0.3; }));
    EXPECT_NEAR(status.duration, 120, 1);
    EXPECT_EQ(status.bytesTotal, 0);

    player.seek(90);
    EXPECT_TRUE(shows('b'));
    player.seek(50);
    EXPECT_TRUE(shows('g'));

    // From 119 the last second plays out, while 120 is the very end with nothing left to play.
    // Both must finish in Ready, and play() must then start again from red.
    for (const double nearTheEnd : {119.0, 120.0}) {
        player.seek(nearTheEnd);
        ASSERT_TRUE(reaches(State::Ready)) << nearTheEnd;
        colours.clear();
        player.play();
        ASSERT_TRUE(waitUntil([&] { return colours.ends_with('r') && status.currentTime > 0.3; })) << nearTheEnd;
    }
    EXPECT_EQ(errors.size(), 0);
}

TEST_F(Player, ARecordedStreamThatBreaksOffIsAnError) {
    auto nginx = std::make_unique<NginxRtmp>();
    open(nginx->addRecording("clip.flv", makeMedia("flv", colourClip(40) + " -ar 44100")));
    ASSERT_TRUE(shows('r'));
    // Stops the server early in a clip of 120 seconds, so the broken stream cannot be mistaken for
    // a finished one.
    nginx.reset();
    EXPECT_TRUE(reaches(State::Failed));
}

TEST_F(Player, GivesUpOnAStreamThatNeverStarts) {
    const NginxRtmp nginx;
    open(nginx.url("live/nobody"));
    QCoreApplication::processEvents();
    EXPECT_EQ(status.state, State::Loading);
    // Runs the limit out at once. The error is checked without a wait, so it has to be raised
    // while the clock advances.
    clock.advance(Http::STALL_LIMIT);
    EXPECT_EQ(errors.size(), 1);
}

TEST_F(Player, PlaysALiveStreamDirectlyAndThroughTheTunnel) {
    const NginxRtmp nginx;
    const devserver::DevServer devServer(clock);
    // The first pair publishes and plays over RTMP; the second publishes over RTMP and plays
    // through the HTTP address of the development server.
    const std::pair<QString, QString> routes[] = {
        {nginx.url("live/camera"), nginx.url("live/camera")},
        {devServer.rtmpUrl("/video/camera"), devServer.httpUrl("/video/camera").replace("http:", "rtmpt:")},
    };
    for (const auto& [publishUrl, playUrl] : routes) {
        SCOPED_TRACE(playUrl.toStdString());
        QProcess camera;
        // Sends in real time (-re) with a key frame every 5 frames, half a second at 10 a second,
        // so a player that joins late soon has a picture. The colour is lime because ffmpeg's
        // green has a level of 128, which colourOf() does not count. The player may ask before the
        // camera has begun to publish.
        startApart(camera, "ffmpeg",
                   QProcess::splitCommand("-nostdin -v error -re -f lavfi -i color=lime:160x120:10 "
                                          "-f lavfi -i sine -g 5 -t 120 -f flv " +
                                          publishUrl));
        open(playUrl);
        EXPECT_TRUE(shows('g'));
        EXPECT_TRUE(status.capabilities.canPlay);
        EXPECT_FALSE(status.capabilities.canSeek);
        EXPECT_EQ(status.duration, 0);
        player.close();
        camera.kill();
        // Waits for the process to end before its QProcess is destroyed and the next route starts
        // another.
        camera.waitForFinished();
    }
}

} // namespace
} // namespace parlobox
