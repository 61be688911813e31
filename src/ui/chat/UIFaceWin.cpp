/*
 * Wraps a UIFacePanel in a pop-up placed by offsets from its anchor's top left corner, and has the
 * chat load its emoticons if it has none yet.
 */
#include "ui/chat/UIFaceWin.h"

#include "client/chat/Chat.h"
#include "client/core/Core.h"
#include "ui/chat/UIFacePanel.h"
#include "ui/toolkit/Layouts.h"

namespace parlobox {

UIFaceWin::UIFaceWin(PopupLayer& layer, Core& core, Chat& chat, FacePictures& faces)
    : ResizeWindow(layer), faceBox(new UIFacePanel(core, chat, faces)) {
    setObjectName("UIFaceWin");
    setLayout(column({faceBox}, 0));
    setPreferredSize(0, WIN_HEIGHT);
    connect(&core.notices, &Notices::closeWin, this, &QWidget::hide);
    if (chat.faceList().isEmpty())
        chat.loadFaces();
}

void UIFaceWin::showAbove(QWidget* anchor, int dx, int dy) {
    // Stored before showAt(), because placement() reads both offsets.
    m_dx = dx;
    m_dy = dy;
    showAt(anchor, Qt::TopEdge);
}

QPoint UIFaceWin::placement(QSize size) const {
    if (!anchor() || !parentWidget())
        return ResizeWindow::placement(size);
    const QPoint corner = anchor()->mapTo(parentWidget(), QPoint(0, 0));
    // With the corner at (200, 500), a height of 60, dx 10 and dy 5, this gives (190, 435).
    return {corner.x() - m_dx, corner.y() - size.height() - m_dy};
}

} // namespace parlobox
