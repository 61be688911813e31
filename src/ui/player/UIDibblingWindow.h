#pragma once

#include "client/core/ShareFile.h"
#include "ui/player/PlayerWindowLayout.h"
#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

class FullScreenUtil;
class Player;
class PlayerWindow;

/// A player in a window of its own over whatever screen shows. It opens when its player has something to play and
/// closes with it. Its two uses differ only in their row of this table.
struct PlayerPopupKind {
    const char* objectName;
    /// What it names itself to the full-screen overlay.
    const char* fullScreenKind;
    PlayerWindow Player::* window;
    Observable<ShareFilePtr> Player::* current;
    PlayerButtons buttons;
    /// Whether the full-screen button does anything.
    bool fullScreenWorks;
};

/// The on-demand window: nothing in the room opens it, and its full-screen button does nothing.
extern const PlayerPopupKind DIBBLING_WINDOW;
/// The portal's video player, whose full screen fills the window and has a way back.
extern const PlayerPopupKind DEMAND_PLAYER_WINDOW;

class UIDibblingWindow : public PopupWindow {
    Q_OBJECT

public:
    UIDibblingWindow(Player& player, PopupLayer& layer, const PlayerPopupKind& kind = DIBBLING_WINDOW);

    void dismiss() override;

private:
    void fullScreenVideo();
    void resetSizeVideo();
    bool isOwnFullScreen() const;

    const PlayerPopupKind& m_kind;
    PlayerWindow& m_window;
    FullScreenUtil& m_fullScreen;
    PlayerWindowLayout* m_layout;
};

} // namespace parlobox
