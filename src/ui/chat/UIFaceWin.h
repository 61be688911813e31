#pragma once

#include "ui/toolkit/ResizeWindow.h"

namespace parlobox {

class Chat;
struct Core;
class FacePictures;
class UIFacePanel;

/// The emoticons as a pop-up of their own, above a control; a press outside it closes it.
class UIFaceWin : public ResizeWindow {
    Q_OBJECT

public:
    static constexpr int WIN_HEIGHT = 60;

    UIFaceWin(PopupLayer& layer, Core& core, Chat& chat, FacePictures& faces);

    UIFacePanel* const faceBox;

    /// Left of the anchor's left edge by `dx`, and above its top by `dy`.
    void showAbove(QWidget* anchor, int dx, int dy);

protected:
    QPoint placement(QSize size) const override;

private:
    int m_dx = 0;
    int m_dy = 0;
};

} // namespace parlobox
