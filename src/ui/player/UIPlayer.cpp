/*
 * Fills the room's player panel with one of three stacked pages: the player, a notice for a file
 * that is not shown here, or an empty page. A binding on the player's state picks the page. The
 * buttons for the file list and full screen float in the top right corner outside the stack, so
 * they are placed by hand.
 */
#include "ui/player/UIPlayer.h"

#include "client/core/QmliveModelLocator.h"
#include "client/player/Player.h"
#include "ui/player/PlayerWindowLayout.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/Placeholder.h"
#include "ui/toolkit/PopupLayer.h"

#include <QStackedLayout>

namespace parlobox {

UIPlayer::UIPlayer(Player& player, ViewModel& view, PopupLayer& popups, QWidget* parent)
    : QWidget(parent),
      m_player(player),
      m_boxStack(new QStackedLayout(this)),
      m_playerWindow(new PlayerWindowLayout(player.playerWindow, popups)),
      m_corner(new QWidget(this)),
      m_list(new IconButton("folder2-open", {popups.lang(), "Player_ShareFiles"}, UIButton::Overlay)) {
    setObjectName("uiPlayer");
    const Lang& lang = popups.lang();
    QWidget* empty = makeEmptyPage(popups);
    auto* notShown =
        new Placeholder("file-earmark-play", {lang, "Player_NotShownTitle"}, {lang, "Player_NotShownDetail"});
    notShown->setObjectName("playerNotShown");
    auto* close = new UIButton({lang, "Player_CloseForRoom"});
    close->setObjectName("closeNotShown");
    close->withIcon("x-lg")->onClick([&player] { player.playerWindow.closePlayer(); });
    notShown->addButton(close);
    m_boxStack->addWidget(empty);
    m_boxStack->addWidget(notShown);
    m_boxStack->addWidget(m_playerWindow);
    bindTo(this, [this, empty, notShown, &player] {
        // swfFlag is tested first, so the notice wins even if playsFile is true as well.
        m_boxStack->setCurrentWidget(player.swfFlag() ? notShown : player.playsFile() ? m_playerWindow : empty);
        // The pages became children of this panel after m_corner and so stack above it; without
        // this they would cover its buttons.
        m_corner->raise();
    });
    connect(&player, &Player::hideVolumeVSlider, m_playerWindow, &PlayerWindowLayout::hideVolumeVSlider);

    auto* fullScreen = new IconToggle(
        {"fullscreen-exit", {lang, "Public_ExitFullScreen"}}, {"arrows-fullscreen", {lang, "Player_FullScreen"}},
        [&view] { return view.fullScreenFlag(); }, UIButton::Overlay);
    fullScreen->setObjectName("playerFullScreen");
    fullScreen->onClick([&view] { view.setFullScreen(); });
    m_list->setObjectName("playerShareFiles");
    // Looks the callback up at the click, so one set or replaced after construction is used.
    m_list->onClick([this] {
        if (m_showShareFiles)
            m_showShareFiles();
    });
    m_list->hide();
    m_corner->setLayout(row({m_list, fullScreen}, theme::SPACE_SMALL));
}

QWidget* UIPlayer::makeEmptyPage(PopupLayer& popups) {
    const Lang& lang = popups.lang();
    auto* empty = new Placeholder("play-btn", {lang, "Player_NoMediaTitle"}, {lang, "Player_NoMediaDetail"});
    empty->setObjectName("playerEmpty");
    return empty;
}

// An empty function hides the button again. The corner changes width with the button, hence the
// direct call of resizeEvent, which ignores its argument and so accepts null.
void UIPlayer::setShowShareFiles(std::function<void()> show) {
    m_showShareFiles = std::move(show);
    m_list->setVisible(bool(m_showShareFiles));
    resizeEvent(nullptr);
}

void UIPlayer::resizeEvent(QResizeEvent*) {
    // The size must be brought up to date first, because the position is reckoned back from the
    // right edge by the corner's width.
    m_corner->adjustSize();
    m_corner->move(width() - m_corner->width() - theme::SPACE, theme::SPACE);
    m_corner->raise();
}

} // namespace parlobox
