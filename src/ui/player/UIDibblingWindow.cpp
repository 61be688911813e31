#include "ui/player/UIDibblingWindow.h"

#include "client/player/Player.h"
#include "ui/player/PlayerWindowLayout.h"
#include "ui/toolkit/FullScreenUtil.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/PopupLayer.h"

#include <QBoxLayout>

namespace parlobox {

namespace {

constexpr char KIND[] = "dibbling";
constexpr QSize LARGEST(960, 600);
/// What the window leaves free around it.
constexpr int MARGIN = 100;

} // namespace

UIDibblingWindow::UIDibblingWindow(Player& player, PopupLayer& layer)
    : PopupWindow(layer, {layer.lang(), "Player_OnDemandTitle"}),
      m_player(player),
      m_fullScreen(FullScreenUtil::of(layer)),
      m_layout(
          new PlayerWindowLayout(player.dibblingWindow, layer, {.volume = false, .loop = true, .fullScreen = true})) {
    setObjectName("dibblingWindowLayout");
    setTitle([&player, &layer] {
        const ShareFilePtr& file = player.currentDibbling();
        return file && !file->fileName().isEmpty() ? file->fileName().str()
                                                   : layer.lang().getString("Player_OnDemandTitle");
    });
    auto* body = new QVBoxLayout;
    body->addWidget(m_layout);
    setBody(body, 0);
    setDraggable(true);
    connect(m_layout, &PlayerWindowLayout::fullScreenRequested, this, &UIDibblingWindow::fullScreenVideo);
    connect(&player, &Player::hideDibblingVolumeVSlider, m_layout, &PlayerWindowLayout::hideVolumeVSlider);
    observe(this, player.currentDibbling, [this](const ShareFilePtr& file) {
        if (file) {
            resetSizeVideo();
            show();
        } else {
            if (m_fullScreen.kind == KIND)
                m_fullScreen.exitFullScreen();
            hide();
        }
    });
    bindTo(this, [this] {
        const bool isFullScreen = m_fullScreen.isFullScreen() && m_fullScreen.kind == KIND;
        m_layout->setFullScreenShown(isFullScreen);
    });
}

void UIDibblingWindow::dismiss() {
    if (m_player.dibblingWindow.closePlayer)
        m_player.dibblingWindow.closePlayer();
}

void UIDibblingWindow::fullScreenVideo() {
    if (m_fullScreen.isFullScreen() && m_fullScreen.kind == KIND)
        return m_fullScreen.exitFullScreen();
    m_fullScreen.kind = KIND;
    m_fullScreen.goFullScreen(Qt::black);
    m_fullScreen.addElement(m_layout);
}

void UIDibblingWindow::resetSizeVideo() {
    const QSize area = layer().window().size() - QSize(MARGIN, MARGIN);
    const QSize size = area.boundedTo(LARGEST).expandedTo({320, 240});
    setPreferredSize(size.width(), size.height());
}

} // namespace parlobox
