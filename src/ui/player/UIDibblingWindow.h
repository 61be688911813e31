#pragma once

#include "ui/toolkit/PopupWindow.h"

namespace parlobox {

class FullScreenUtil;
class Player;
class PlayerWindowLayout;

/// The on-demand player: a window of its own over whatever screen shows, for a video that the user chose in the
/// portal. It opens when there is something to play and closes with it.
class UIDibblingWindow : public PopupWindow {
    Q_OBJECT

public:
    UIDibblingWindow(Player& player, PopupLayer& layer);

    void dismiss() override;

private:
    void fullScreenVideo();
    void resetSizeVideo();

    Player& m_player;
    FullScreenUtil& m_fullScreen;
    PlayerWindowLayout* m_layout;
};

} // namespace parlobox
