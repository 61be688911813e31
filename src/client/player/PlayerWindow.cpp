/*
 * Wraps one media engine and adds a buffering rule based on byte counts. Engine signals update the
 * observable fields; `onBytesLoadedChange` compares the download with the estimated play position
 * and may start a countdown, whose ticks in `bufferTimerHandler` decide when to play again.
 * `startBufferTime` is shared by the countdown, the duration check and the owner, and its listener
 * plays or pauses at certain values. A start has to pass through `onPlayer`, which resets the
 * marks before it opens the media.
 */
#include "client/player/PlayerWindow.h"

#include "client/core/Core.h"
#include "client/core/StringUtil.h"

#include <cmath>

namespace parlobox {

namespace {

// With 21 users or more the high mark of a start rises from 500000 to 800000 bytes; with 20 it
// stays.
constexpr double CROWD = 20;
constexpr double CROWD_EXTRA_BYTES = 300000;
/// The lead that ends a countdown early.
constexpr double EARLY_RESUME_BYTES = 200000;

/// Halves go up.
double nearest(double value) {
    return std::floor(value + 0.5);
}

} // namespace

PlayerWindow::PlayerWindow(Core& core, const PlayerKind& kind, std::unique_ptr<MediaPlayer> mediaPlayer)
    : kind(kind), m_core(core), m_mediaPlayer(std::move(mediaPlayer)), m_bufferTimer(core.clock) {
    MediaPlayer* player = m_mediaPlayer.get();
    player->setAutoPlay(autoPlay());
    player->setLoop(loopPlay());
    connect(player, &MediaPlayer::stateChanged, this, &PlayerWindow::onStateChange);
    connect(player, &MediaPlayer::capabilitiesChanged, this, &PlayerWindow::updateControls);
    connect(player, &MediaPlayer::pictureSizeChanged, this, &PlayerWindow::updateControls);
    connect(player, &MediaPlayer::durationChanged, this, &PlayerWindow::onDurationChange);
    connect(player, &MediaPlayer::currentTimeChanged, this, &PlayerWindow::onCurrentTimeChange);
    connect(player, &MediaPlayer::bytesTotalChanged, this, [this](qint64 bytes) { bytesTotal = double(bytes); });
    connect(player, &MediaPlayer::bytesLoadedChanged, this, &PlayerWindow::onBytesLoadedChange);
    connect(player, &MediaPlayer::mediaError, this, &PlayerWindow::onMediaError);
    observe(this, startBufferTime, [this](int value) { setStartBufferTimeListener(value); });
    updateControls();
}

PlayerWindow::~PlayerWindow() = default;

bool PlayerWindow::isStreamUrl() const {
    return playerUrl().startsWith("rtmp://") || playerUrl().startsWith("rtmpt://");
}

void PlayerWindow::onPlayer() {
    playerErrorFlag = false;
    bufferCount = 0;
    // The marks grow during a playback, so each start takes them back to their initial values.
    // `resetBuffering` does not touch them.
    minBufferBytes = minInitBufferBytes;
    maxBufferBytes = maxInitBufferBytes;
    currentPlayTime = 0;
    if (m_core.model.live.userList.rowCount() > CROWD)
        maxBufferBytes += CROWD_EXTRA_BYTES;
    resetBuffering();
    setMediaElement(MediaSource::fromUrl(playerUrl()));
    updateControls();
}

void PlayerWindow::setMediaElement(const std::optional<MediaSource>& element) {
    if (!element)
        return m_mediaPlayer->close();
    // The engine is told the picture's size before it opens the media.
    m_mediaPlayer->setViewSize(pictureSize());
    m_mediaPlayer->open(*element);
}

void PlayerWindow::resetBuffering() {
    // Without this a countdown of the last media would go on pausing the next one.
    m_bufferTimer.stop();
    loadingPlayer = false;
    bytesTotal = 0;
    bytesLoaded = 0;
    bytesPlayed = 0;
    totalPlayTime = 0;
    bufferRectWidth = 0;
    playerRectWidth = 0;
}

void PlayerWindow::updateControls() {
    const MediaPlayer::Status& status = m_mediaPlayer->status();
    seekMaximum = status.capabilities.temporal ? status.duration : 0;
    hasPicture = !status.pictureSize.isEmpty();
}

// States other than these three leave `playerFlag` alone, so during buffering the play button
// still acts on the last known state.
void PlayerWindow::onStateChange(State state) {
    playerState = state;
    if (state == State::Playing)
        playerFlag = true;
    else if (state == State::Paused || state == State::Ready)
        playerFlag = false;
    updateControls();
}

void PlayerWindow::onDurationChange(double seconds) {
    if (std::isnan(seconds))
        return;
    totalPlayTime = nearest(seconds);
    seekMaximum = seconds;
    // A media shorter than the countdown is not held up by it.
    if (totalPlayTime() < startBufferTime())
        startBufferTime = 0;
}

void PlayerWindow::onCurrentTimeChange(double seconds) {
    const MediaPlayer::Status& status = m_mediaPlayer->status();
    if (status.state != State::Buffering) {
        // Works in whole seconds: a move from 3.6 to 4.2 rounds to 4 both times and changes
        // nothing.
        if (nearest(seconds) == currentPlayTime())
            return;
        currentPlayTime = nearest(seconds);
        seekValue = status.capabilities.temporal ? std::trunc(status.currentTime) : 0;
        if (totalPlayTime() > 0) {
            // Assumes bytes spread evenly over time: second 30 of 120 in a media of 8000000 bytes
            // gives 2000000 bytes played.
            bytesPlayed = nearest(currentPlayTime() / totalPlayTime() * bytesTotal());
            if (!isStreamUrl())
                playerRectWidth = bufferContainerWidth() * currentPlayTime() / totalPlayTime();
        }
    }
    if (status.bytesLoaded == status.bytesTotal)
        bufferRectWidth = bufferContainerWidth();
}

void PlayerWindow::onBytesLoadedChange(qint64 bytes) {
    bytesLoaded = double(bytes);
    if (bytesLoaded() <= 0 || bytesTotal() <= 0)
        return;
    resetBufferRectWidth();
    bufferRectWidth = nearest(bufferRectWidth());
    if (totalPlayTime() > 0)
        bytesPlayed = nearest(currentPlayTime() / totalPlayTime() * bytesTotal());
    if (bytesLoaded() < bytesTotal()) {
        // Needs some progress first, so the start of a media is not held up. With 2080000 bytes
        // loaded and 2000000 played, the lead of 80000 is under the first low mark of 100000 and a
        // countdown begins. A running one is not restarted.
        if (bytesPlayed() > 0 && lead() < minBufferBytes && !m_bufferTimer.isRunning())
            startBufferTimer();
    } else {
        // Only the spinner goes here; a running countdown sees the complete download at its next
        // tick and resumes.
        loadingPlayer = false;
    }
}

void PlayerWindow::onMediaError() {
    if (!playerErrorFlag()) {
        playerErrorFlag = true;
        emit m_core.notices.systemLine(m_core.lang.getString("Player_PlayerWindow_ReadFailure"));
    }
    resetBuffering();
    updateControls();
}

void PlayerWindow::startBufferTimer() {
    showSpinnerAndPause();
    startBufferTime = startInitBufferTime;
    m_bufferTimer.start(1s, [this] { bufferTimerHandler(); });
    ++bufferCount;
    // Each countdown raises the low mark by 20000, so the second one already starts below a lead
    // of 120000 bytes.
    minBufferBytes += minStepBufferBytes;
}

void PlayerWindow::bufferTimerHandler() {
    startBufferTime = startBufferTime() - 1;
    const bool complete = bytesLoaded() == bytesTotal();
    // While time remains, only a finished download or a large lead ends the wait. After the first
    // step, with marks of 120000 and 500000, that lead is more than 820000 bytes.
    if (startBufferTime() > 0 && lead() <= EARLY_RESUME_BYTES + maxBufferBytes + minBufferBytes && !complete)
        return;
    if (complete)
        bufferRectWidth = bufferContainerWidth();
    // Once the time is up, 620000 bytes are enough in the same example. Below that the pause is
    // renewed and the timer runs on, with the countdown going below zero, which keeps this lower
    // bar in force.
    if (bytesLoaded() < bytesTotal() && lead() < maxBufferBytes + minBufferBytes)
        return showSpinnerAndPause();
    stopBufferTimer();
    if (canPlay())
        m_mediaPlayer->play();
}

void PlayerWindow::stopBufferTimer() {
    loadingPlayer = false;
    if (!m_bufferTimer.isRunning())
        return;
    startBufferTime = 0;
    m_bufferTimer.stop();
}

// 0 also comes from a media shorter than the countdown, and it starts playing. The first tick, 19
// of 20, pauses again; other values do nothing.
void PlayerWindow::setStartBufferTimeListener(int value) {
    if (value == 0)
        hideSpinnerAndPlay();
    else if (value == startInitBufferTime - 1)
        showSpinnerAndPause();
}

void PlayerWindow::showSpinnerAndPause() {
    loadingPlayer = true;
    if (canPlay())
        m_mediaPlayer->pause();
}

void PlayerWindow::hideSpinnerAndPlay() {
    loadingPlayer = false;
    if (canPlay())
        m_mediaPlayer->play();
}

void PlayerWindow::setPlayerWH(double width, double height) {
    if (width == 0 || height == 0)
        return;
    playerWidth = width;
    playerHeight = height;
    resetSizeVideo();
}

void PlayerWindow::resetSizeVideo() {
    bufferContainerWidth = playerWidth() - kind.reduceWidth;
    resetBufferRectWidth();
    m_mediaPlayer->setViewSize(pictureSize());
}

void PlayerWindow::resetBufferRectWidth() {
    // Without both counts the old width stays, which also avoids a division by zero. Half loaded
    // on a track of 768 with an inset of 10 gives 379.
    if (bytesLoaded() > 0 && bytesTotal() > 0)
        bufferRectWidth = bytesLoaded() / bytesTotal() * (bufferContainerWidth() - kind.bufferTrackInset);
}

QSize PlayerWindow::pictureSize() const {
    // A player lower than its control bar gets a picture of height 0, not a negative one.
    return QSize(int(playerWidth()), int(std::max(0.0, playerHeight() - kind.controlHeight)));
}

void PlayerWindow::frontSeek() {
    if (!m_mediaPlayer->status().capabilities.canSeek)
        return;
    // Stops at the end: from 110 of 120 seconds, a step of 20 leads to 120.
    const double target = currentPlayTime() + kind.perSeekTime;
    m_mediaPlayer->seek(target > totalPlayTime() ? totalPlayTime() : target);
}

void PlayerWindow::backSeek() {
    if (!m_mediaPlayer->status().capabilities.canSeek)
        return;
    const double target = currentPlayTime() - kind.perSeekTime;
    m_mediaPlayer->seek(target <= 0 ? 0 : target);
}

void PlayerWindow::seekTo(double seconds) {
    if (m_mediaPlayer->status().capabilities.canSeek)
        m_mediaPlayer->seek(seconds);
}

void PlayerWindow::play() {
    if (!canPlay())
        return;
    // Read once, so that the mirrored event and the local action agree. The flag itself changes
    // only when the engine reports its new state.
    const bool pausing = playerFlag();
    if (kind.mirrorsPlayPause)
        m_core.mirroring.dispatcherSynchOperateEvent(pausing ? "pausePlayer" : "playPlayer", Object{});
    if (pausing)
        m_mediaPlayer->pause();
    else
        m_mediaPlayer->play();
}

void PlayerWindow::setVolume(double volume) {
    playerMutedFlag = false;
    m_mediaPlayer->setMuted(false);
    playerVolume = volume;
    m_mediaPlayer->setVolume(playerVolume());
}

// `playerVolume` is kept, so unmuting returns to the last volume.
void PlayerWindow::changeMuted() {
    playerMutedFlag = !playerMutedFlag();
    m_mediaPlayer->setMuted(playerMutedFlag());
}

void PlayerWindow::loop() {
    loopPlay = !loopPlay();
    m_mediaPlayer->setLoop(loopPlay());
}

QString PlayerWindow::myDataTipFormatter(double value) {
    return getMinuteTimeBySecond(int(value));
}

QString PlayerWindow::soundHSliderFormatFunction(double value) {
    return value == 0 ? "0" : QString::number(nearest(value * 100));
}

} // namespace parlobox
