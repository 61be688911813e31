#pragma once

#include "ui/toolkit/Sliders.h"

#include <QPointer>
#include <QWidget>

namespace parlobox {

class Lang;
class Placeholder;
class PlayerWindow;
class PopupLayer;
class Spinner;
class UIVolumeVSlider;

/// The seek bar, with the downloaded part drawn on its track.
class SeekBar : public QMHSlider {
    Q_OBJECT

public:
    SeekBar(PlayerWindow& player, const Caption& name);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PlayerWindow& m_player;
};

/// The picture of a player, fitted and centred on black; it also says when there is nothing to see.
class MediaContainer : public QWidget {
    Q_OBJECT

public:
    MediaContainer(PlayerWindow& player, const Lang& lang, QWidget* parent = nullptr);

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent*) override;

private:
    PlayerWindow& m_player;
    Placeholder* m_state;
    Spinner* m_spinner;
};

/// The buttons in which the two players differ. The on-demand window's volume cannot be changed by the user.
struct PlayerButtons {
    bool volume = true;
    bool loop = false;
    bool fullScreen = false;
};

/// The layout of a player: the picture, and under it the control bar, which a click on the picture shows and hides.
/// The room's player and the on-demand window differ only in their extra buttons.
class PlayerWindowLayout : public QWidget {
    Q_OBJECT

public:
    PlayerWindowLayout(PlayerWindow& player, PopupLayer& popups, PlayerButtons buttons = {}, QWidget* parent = nullptr);

    /// For the owner's full-screen state.
    void setFullScreenShown(bool fullScreen) { m_isFullScreen = fullScreen; }
    void hideVolumeVSlider();

signals:
    void fullScreenRequested();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    QWidget* makeControlBar(PlayerButtons buttons);
    void showUIVolumeVSlider(QWidget* anchor);

    PlayerWindow& m_player;
    PopupLayer& m_popups;
    const Lang& m_lang;
    QWidget* m_playerControlBox = nullptr;
    QPointer<UIVolumeVSlider> m_volume;
    Observable<bool> m_isFullScreen;
};

} // namespace parlobox
