/*
 * Draws a player's picture on black above a control bar and keeps both in step with one
 * PlayerWindow. Bindings read the model's values and refresh the widgets, while clicks and slider
 * moves go back as calls on the model, so the widgets hold no playback state of their own. A click
 * on the picture asks the model for the controls, and its controlsShown value then sets the bar's
 * visibility. Going full screen is left to the owner through a signal, and the volume popup is
 * made on first use.
 */
#include "ui/player/PlayerWindowLayout.h"

#include "client/player/PlayerWindow.h"
#include "ui/player/UIVolumeVSlider.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Indicators.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/Placeholder.h"
#include "ui/toolkit/PopupLayer.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace parlobox {

namespace {

using State = MediaPlayer::State;

constexpr int SPINNER_SIZE = 48;

} // namespace

SeekBar::SeekBar(PlayerWindow& player, const Caption& name) : QMHSlider(name), m_player(player) {
    Look look = this->look();
    // The track is drawn here, under the downloaded part; the slider adds the played part and the thumb.
    look.trackColor = Qt::transparent;
    look.trackHighLightColor = theme::ACCENT;
    setLook(look);
    // The results of both reads are dropped: reading them here ties the binding to the two values,
    // so that a change in either repaints the bar with the new downloaded part.
    bindTo(this, [this] {
        m_player.bufferRectWidth();
        m_player.bufferContainerWidth();
        update();
    });
}

void SeekBar::paintEvent(QPaintEvent* event) {
    {
        // This painter lives in its own scope so that it has ended before the base class paints; a
        // widget takes only one active painter at a time.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const int thickness = look().trackThickness;
        const QRect track(0, (height() - thickness) / 2, width(), thickness);
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme::CONTROL_HOVER);
        painter.drawRoundedRect(track, look().cornerRadius, look().cornerRadius);
        const double whole = m_player.bufferContainerWidth();
        // A whole width of zero counts as nothing loaded, which avoids dividing by zero, and the
        // clamp keeps the part inside the track. With 150 of 600, loaded is 0.25 and a track 400
        // pixels wide gets a part of 100.
        const double loaded = whole > 0 ? std::clamp(m_player.bufferRectWidth() / whole, 0.0, 1.0) : 0;
        if (loaded > 0) {
            painter.setBrush(theme::TEXT_DISABLED);
            painter.drawRoundedRect(QRect(track.topLeft(), QSize(int(track.width() * loaded), thickness)),
                                    look().cornerRadius, look().cornerRadius);
        }
    }
    // Has to come last, or the downloaded part would cover the played part and the thumb.
    QMHSlider::paintEvent(event);
}

MediaContainer::MediaContainer(PlayerWindow& player, const Lang& lang, QWidget* parent)
    : QWidget(parent), m_player(player), m_state(new Placeholder(this)), m_spinner(new Spinner(SPINNER_SIZE, this)) {
    setObjectName("mediaContainer");
    // Tells Qt not to clear the background first. This holds only while paintEvent covers the
    // whole rectangle, as its black fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The size hints are ignored, so the picture takes whatever space the layout gives it and is
    // scaled to fit.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // The placeholder lies over the picture; letting the mouse through keeps clicked() working
    // while a message shows.
    m_state->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spinner->setObjectName("loadingPlayer");
    connect(&player.mediaPlayer(), &MediaPlayer::frameChanged, this, qOverload<>(&QWidget::update));
    bindTo(this, [this, &lang] {
        const State state = m_player.playerState();
        // Also true while a file without a picture loads or has failed, so the tests below look at
        // those two states first. In the Empty state no message shows and the area stays black.
        const bool soundOnly = !m_player.hasPicture() && state != State::Empty;
        if (state == State::Failed)
            m_state->showError({lang, "Player_ReadFailureTitle"}, {lang, "Player_ReadFailureDetail"});
        else if (state == State::Loading)
            m_state->showLoading({lang, "Player_Loading"});
        else if (soundOnly)
            m_state->showEmpty("music-note-beamed", {lang, "Player_SoundOnly"});
        m_state->setVisible(state == State::Failed || state == State::Loading || soundOnly);
        // Covers waits other than the first load, such as one during playback; in the Loading and
        // Failed states the placeholder already has its own message.
        m_spinner->setVisible(m_player.loadingPlayer() && state != State::Loading && state != State::Failed);
    });
}

void MediaContainer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QImage& frame = m_player.mediaPlayer().frame();
    if (frame.isNull())
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The largest size with the frame's proportions that fits: a 1920x1080 frame in an 800x600
    // area becomes 800x450, and centring leaves 75 black pixels above and below.
    QRect target(QPoint(), frame.size().scaled(size(), Qt::KeepAspectRatio));
    target.moveCenter(rect().center());
    painter.drawImage(target, frame);
}

void MediaContainer::mouseReleaseEvent(QMouseEvent* event) {
    // The release must still be inside, so pressing and then dragging off the picture cancels the
    // click.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit clicked();
}

void MediaContainer::resizeEvent(QResizeEvent*) {
    // Neither child is in a layout, so both are placed by hand here. The spinner's own centre is
    // subtracted because move() sets its top left corner.
    m_state->setGeometry(rect());
    m_spinner->move(rect().center() - m_spinner->rect().center());
}

PlayerWindowLayout::PlayerWindowLayout(PlayerWindow& player, PopupLayer& popups, PlayerButtons buttons, QWidget* parent)
    : QWidget(parent), m_player(player), m_popups(popups), m_lang(popups.lang()) {
    setObjectName(QString(player.kind.name) + "WindowLayout");
    auto* mediaContainer = new MediaContainer(player, m_lang);
    connect(mediaContainer, &MediaContainer::clicked, this, [this] { m_player.showControl(); });
    setLayout(column({{mediaContainer, 1}, makeControlBar(buttons)}, 0));
    // Registered after the bar is built, since the handler uses m_playerControlBox, which
    // makeControlBar sets.
    observe(this, player.controlsShown, [this](bool shown) { m_playerControlBox->setVisible(shown); });
}

QWidget* PlayerWindowLayout::makeControlBar(PlayerButtons buttons) {
    // Handlers that capture these references refer to the player and the language object
    // themselves, not to this function's locals, so they stay valid after it returns. Both objects
    // must outlive the widgets.
    PlayerWindow& player = m_player;
    const Lang& lang = m_lang;
    const int step = int(player.kind.perSeekTime);
    auto* back = new IconButton("rewind-fill", [&lang, step] { return lang.getStrings("Player_Back", step); });
    back->setObjectName("backSeek");
    back->onClick([&player] { player.backSeek(); });
    auto* forward =
        new IconButton("fast-forward-fill", [&lang, step] { return lang.getStrings("Player_Forward", step); });
    forward->setObjectName("frontSeek");
    forward->onClick([&player] { player.frontSeek(); });
    auto* playPause = new IconToggle({"pause-fill", {m_lang, "Player_Pause"}}, {"play-fill", {m_lang, "Player_Play"}},
                                     [&player] { return player.playerFlag(); });
    playPause->setObjectName("playPause");
    playPause->onClick([&player] { player.play(); });

    auto* time = new Label(
        [&player] {
            return PlayerWindow::myDataTipFormatter(player.currentPlayTime()) + " / " +
                   PlayerWindow::myDataTipFormatter(player.totalPlayTime());
        },
        Label::Small);
    time->setObjectName("playTime");

    auto* seekBar = new SeekBar(player, {m_lang, "Player_SeekBar"});
    seekBar->setObjectName("seekBar");
    seekBar->setDataTipFormat([](int seconds) { return PlayerWindow::myDataTipFormatter(seconds); });
    // The maximum is set before the value, so that the position is shown against the new range.
    // While the maximum is 0 there is nothing to seek in and the bar is disabled.
    bindTo(seekBar, [seekBar, &player] {
        seekBar->setMaximum(int(player.seekMaximum()));
        seekBar->setEnabled(player.seekMaximum() > 0);
        seekBar->showValue(int(player.seekValue()));
    });
    // Seeks during the drag as well as at its end, so playback follows the thumb and the release
    // settles the final position.
    connect(seekBar, &QMSlider::dragged, this, [&player](int seconds) { player.seekTo(seconds); });
    connect(seekBar, &QMSlider::released, this, [&player](int seconds) { player.seekTo(seconds); });

    // The muted icon shows for a volume of 0 as well as for the mute flag.
    auto* volumeBox =
        new IconToggle({"volume-mute-fill", {m_lang, "Player_Volume"}}, {"volume-up-fill", {m_lang, "Player_Volume"}},
                       [&player] { return player.playerMutedFlag() || player.playerVolume() == 0; });
    volumeBox->setObjectName("volumeBox");
    volumeBox->onClick([this, volumeBox] { showUIVolumeVSlider(volumeBox); });

    auto* bar = row({back, playPause, forward, time, {seekBar, 1}}, theme::SPACE_SMALL);
    if (buttons.loop) {
        auto* loop = new IconToggle({"repeat", {m_lang, "Player_LoopOn"}, theme::ACCENT_TEXT},
                                    {"repeat", {m_lang, "Player_LoopOff"}}, [&player] { return player.loopPlay(); });
        loop->setObjectName("lp");
        loop->onClick([&player] { player.loop(); });
        bar->addWidget(loop);
    }
    // The button is built in either case; without a place in the bar it has no parent to delete
    // it, so it is deleted here.
    if (buttons.volume)
        bar->addWidget(volumeBox);
    else
        delete volumeBox;
    if (buttons.fullScreen) {
        auto* full =
            new IconToggle({"fullscreen-exit", {m_lang, "Public_ExitFullScreen"}},
                           {"arrows-fullscreen", {m_lang, "Player_FullScreen"}}, [this] { return m_isFullScreen(); });
        full->setObjectName("df");
        full->onClick([this] { emit fullScreenRequested(); });
        bar->addWidget(full);
    }
    // The loop flag also picks the wording: without it, as in the default PlayerButtons, the
    // caption is the one for closing for the room.
    auto* close = new IconButton("x-lg", {m_lang, buttons.loop ? "Player_Close" : "Player_CloseForRoom"});
    close->setObjectName("closePlayer");
    close->onClick([&player] {
        if (player.closePlayer)
            player.closePlayer();
    });
    bar->addWidget(close);

    auto* box = makePanel(Surface::Bar, bar);
    bar->setContentsMargins(theme::SPACE, theme::SPACE_SMALL, theme::SPACE, theme::SPACE_SMALL);
    m_playerControlBox = box;
    box->setObjectName("playerControlBox");
    return box;
}

// The popup is kept for later clicks. Being a QPointer, m_volume turns null if the popup is
// destroyed elsewhere, and the next click makes another.
void PlayerWindowLayout::showUIVolumeVSlider(QWidget* anchor) {
    if (!m_volume)
        m_volume = new UIVolumeVSlider(m_popups, m_player);
    m_volume->showAt(anchor, Qt::TopEdge, Qt::AlignHCenter);
}

void PlayerWindowLayout::hideVolumeVSlider() {
    if (m_volume)
        m_volume->hide();
}

void PlayerWindowLayout::resizeEvent(QResizeEvent*) {
    // Reports the size of the whole layout, control bar included, not that of the picture alone.
    m_player.setPlayerWH(width(), height());
}

} // namespace parlobox
