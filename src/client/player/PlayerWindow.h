#pragma once

#include "platform/player/MediaPlayer.h"
#include "platform/system/Clock.h"
#include "platform/system/Observable.h"

#include <functional>
#include <memory>
#include <optional>

namespace parlobox {

struct Core;

/// What sets the room's player apart from the on-demand window; both are one implementation.
struct PlayerKind {
    const char* name;
    /// The step of the seek buttons, in seconds.
    double perSeekTime;
    /// The buffer track is this much narrower than the player.
    double reduceWidth;
    /// The control bar takes this much of the player's height away from the picture.
    double controlHeight;
    /// The loaded part is drawn on a track this much shorter.
    double bufferTrackInset;
    /// Play and pause are repeated on the other clients while the host mirrors.
    bool mirrorsPlayPause;
};

inline constexpr PlayerKind ROOM_PLAYER{"player", 20, 32, 0, 0, true};
inline constexpr PlayerKind DIBBLING_PLAYER{"dibbling", 10, 32, 44, 10, false};
/// The portal's video player, which is laid out as the on-demand window.
inline constexpr PlayerKind DEMAND_PLAYER{"demand", 10, 32, 44, 10, false};

/// One media player and the buffering rule that it lays over the engine's own: when the download's lead over the
/// play position falls short, it pauses and counts down once a second until enough has come, and demands less once
/// the countdown has run out. The screens observe the fields and forward the user's input to the operations.
class PlayerWindow : public QObject {
    Q_OBJECT

public:
    using State = MediaPlayer::State;

    PlayerWindow(Core& core, const PlayerKind& kind, std::unique_ptr<MediaPlayer> mediaPlayer);
    ~PlayerWindow() override;

    const PlayerKind& kind;
    MediaPlayer& mediaPlayer() const { return *m_mediaPlayer; }

    Observable<bool> autoPlay = true;
    Observable<bool> loopPlay = false;
    Observable<QString> playerUrl;
    Observable<double> playerWidth;
    Observable<double> playerHeight;
    Observable<State> playerState = State::Empty;
    /// True while playing; false once paused or ready.
    Observable<bool> playerFlag;
    /// The read failure of this start has been reported.
    Observable<bool> playerErrorFlag;
    /// In whole seconds.
    Observable<double> totalPlayTime;
    Observable<double> currentPlayTime;
    Observable<double> bytesTotal;
    Observable<double> bytesLoaded;
    /// An estimate from the play position.
    Observable<double> bytesPlayed;
    Observable<double> bufferContainerWidth;
    /// The loaded and the played part of the buffer track.
    Observable<double> bufferRectWidth;
    Observable<double> playerRectWidth;
    Observable<double> playerVolume = 1;
    Observable<bool> playerMutedFlag;

    int startInitBufferTime = 20;
    /// The countdown, in ticks of one second.
    Observable<int> startBufferTime;
    double minInitBufferBytes = 100000;
    double maxInitBufferBytes = 500000;
    double minStepBufferBytes = 20000;
    /// The low and the high mark of the current start.
    double minBufferBytes = 0;
    double maxBufferBytes = 0;
    int bufferCount = 0;

    /// The seek bar, in seconds.
    Observable<double> seekMaximum;
    Observable<double> seekValue;
    /// The spinner.
    Observable<bool> loadingPlayer;
    /// The media shows a picture, not only sound.
    Observable<bool> hasPicture;
    Observable<bool> controlsShown = true;

    /// The download lead.
    double lead() const { return bytesLoaded() - bytesPlayed(); }
    bool bufferTimerRuns() const { return m_bufferTimer.isRunning(); }

    /// Starts the media at `playerUrl`.
    void onPlayer();
    /// Puts a media into the player; none empties it.
    void setMediaElement(const std::optional<MediaSource>& element);
    /// Forgets the countdown and the counts of the last media, so that they cannot hold up the next one.
    void resetBuffering();

    /// Ignores a size with a zero side.
    void setPlayerWH(double width, double height);
    void resetSizeVideo();
    void frontSeek();
    void backSeek();
    /// From the seek bar.
    void seekTo(double seconds);
    /// Pauses while playing, else plays.
    void play();
    void showControl() { controlsShown = !controlsShown(); }
    /// From 0 to 1; it also unmutes.
    void setVolume(double volume);
    void changeMuted();
    void loop();
    /// What the close button does; set by the owner.
    std::function<void()> closePlayer;

    /// The seek bar's tip: minutes and seconds.
    static QString myDataTipFormatter(double value);
    /// The volume's tip: a percentage.
    static QString soundHSliderFormatFunction(double value);

private:
    bool canPlay() const { return m_mediaPlayer->status().capabilities.canPlay; }
    bool isStreamUrl() const;
    void updateControls();
    void onStateChange(State state);
    void onDurationChange(double seconds);
    void onCurrentTimeChange(double seconds);
    void onBytesLoadedChange(qint64 bytes);
    void onMediaError();
    void startBufferTimer();
    void bufferTimerHandler();
    void stopBufferTimer();
    void setStartBufferTimeListener(int value);
    void showSpinnerAndPause();
    void hideSpinnerAndPlay();
    void resetBufferRectWidth();
    QSize pictureSize() const;

    Core& m_core;
    std::unique_ptr<MediaPlayer> m_mediaPlayer;
    Timer m_bufferTimer;
};

} // namespace parlobox
