#include "ui/wall/WallWindows.h"

#include "client/core/Core.h"
#include "client/wall/Wall.h"
#include "ui/wall/UIPollingWin.h"
#include "ui/wall/UIVideoLayoutMenu.h"
#include "ui/wall/UIVideoWin.h"

namespace parlobox {

WallWindows::WallWindows(PopupLayer& layer, const WallContext& context, QObject* parent)
    : QObject(parent), m_layer(layer), m_context(context) {
    Wall& wall = context.wall;
    observe(
        this, [&wall] { return wall.polling.isOpen(); },
        [this, &wall](bool open) {
            if (open && !m_uiPollingWin)
                m_uiPollingWin = new UIPollingWin(m_layer, m_context.core, wall.polling);
        });
    observe(this, wall.videoWin.vvVideo.user, [this, &wall](const UserPtr& user) {
        if (user && !m_uiVideoWin)
            m_uiVideoWin = new UIVideoWin(m_layer, wall.videoWin);
    });
}

void WallWindows::showVideoLayoutMenu(QWidget* anchor) {
    showMenu(m_uiVideoLayoutMenu, m_context.wall.uiVideoLayoutArea, anchor);
}

void WallWindows::showVideosLayoutMenu(QWidget* anchor) {
    showMenu(m_uiVideosLayoutMenu, m_context.wall.uiVideosLayoutArea, anchor);
}

void WallWindows::showMenu(QPointer<UIVideoLayoutMenu>& menu, WallArea& area, QWidget* anchor) {
    Core& core = m_context.core;
    if (core.model.self().roomAdmin() == 0)
        return;
    if (!menu) {
        menu = new UIVideoLayoutMenu(m_layer, core, area);
        connect(&core.notices, &Notices::closeWin, menu, &QWidget::hide);
    }
    menu->showAt(anchor);
}

} // namespace parlobox
