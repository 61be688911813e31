/*
 * Shows a player in a popup that follows one file observable of Player: a file opens the window
 * and an empty pointer hides it. The PlayerPopupKind row picks the observable, the PlayerWindow
 * and the buttons through member pointers, so one class serves both uses. In full screen the
 * layout moves to the shared overlay while this window hides, and the window returns afterwards if
 * a file is still current.
 */
#include "ui/player/UIDibblingWindow.h"

#include "client/player/Player.h"
#include "ui/player/PlayerWindowLayout.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/FullScreenUtil.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/PopupLayer.h"

#include <QBoxLayout>

namespace parlobox {

namespace {

constexpr QSize LARGEST(960, 600);
/// What the window leaves free around it.
constexpr int MARGIN = 100;

} // namespace

// No control opens the on-demand window's volume.
const PlayerPopupKind DIBBLING_WINDOW{"dibblingWindowLayout",
                                      "dibbling",
                                      &Player::dibblingWindow,
                                      &Player::currentDibbling,
                                      {.volume = false, .loop = true, .fullScreen = true},
                                      false};
const PlayerPopupKind DEMAND_PLAYER_WINDOW{"demandPlayer",
                                           "demand",
                                           &Player::demandWindow,
                                           &Player::currentDemand,
                                           {.volume = true, .loop = true, .fullScreen = true},
                                           true};

UIDibblingWindow::UIDibblingWindow(Player& player, PopupLayer& layer, const PlayerPopupKind& kind)
    : PopupWindow(layer, {layer.lang(), "Player_OnDemandTitle"}),
      m_kind(kind),
      m_window(player.*kind.window),
      m_fullScreen(FullScreenUtil::of(layer)),
      m_layout(new PlayerWindowLayout(m_window, layer, kind.buttons)) {
    setObjectName(kind.objectName);
    Observable<ShareFilePtr>& current = player.*kind.current;
    // Falls back to the general title when there is no file or its name is empty.
    setTitle([&current, &layer] {
        const ShareFilePtr& file = current();
        return file && !file->fileName().isEmpty() ? file->fileName().str()
                                                   : layer.lang().getString("Player_OnDemandTitle");
    });
    auto* body = new QVBoxLayout;
    body->addWidget(m_layout);
    setBody(body, 0);
    setDraggable(true);
    // The control bar has a close of its own, which stays with the picture in full screen too.
    closeBox()->hide();
    if (kind.fullScreenWorks)
        connect(m_layout, &PlayerWindowLayout::fullScreenRequested, this, &UIDibblingWindow::fullScreenVideo);
    observe(this, current, [this](const ShareFilePtr& file) {
        if (file) {
            resetSizeVideo();
            show();
        } else {
            // Leaves the overlay only if it holds this window's picture; full screen of another
            // kind is left alone.
            if (isOwnFullScreen())
                m_fullScreen.exitFullScreen();
            m_layout->hideVolumeVSlider();
            hide();
        }
    });
    bindTo(this, [this, &current] {
        const bool isFullScreen = isOwnFullScreen();
        m_layout->setFullScreenShown(isFullScreen);
        // Windows stand over the overlay, and this one, emptied, would cover its own picture.
        if (isFullScreen)
            hide();
        else if (current())
            show();
    });
}

bool UIDibblingWindow::isOwnFullScreen() const {
    // The overlay is shared, so its being in use is not enough: while "demand" holds it, the
    // "dibbling" window gets false.
    return m_fullScreen.isFullScreen() && m_fullScreen.kind == m_kind.fullScreenKind;
}

// Hides nothing itself; the window goes when the current file is cleared.
void UIDibblingWindow::dismiss() {
    if (m_window.closePlayer)
        m_window.closePlayer();
}

void UIDibblingWindow::fullScreenVideo() {
    if (isOwnFullScreen())
        return m_fullScreen.exitFullScreen();
    // Set before going full screen, so that isOwnFullScreen gives the right answer to whatever
    // reacts to the change.
    m_fullScreen.kind = m_kind.fullScreenKind;
    m_fullScreen.goFullScreen(Qt::black);
    m_fullScreen.addElement(m_layout);
}

void UIDibblingWindow::resetSizeVideo() {
    // A 1920x1080 window leaves 1820x980, cut to 960x600; a 400x300 one leaves 300x200, raised to
    // 320x240. The lower limit wins, even if the margin is then lost.
    const QSize area = layer().window().size() - QSize(MARGIN, MARGIN);
    const QSize size = area.boundedTo(LARGEST).expandedTo({320, 240});
    setPreferredSize(size.width(), size.height());
}

} // namespace parlobox
