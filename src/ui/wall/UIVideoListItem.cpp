#include "ui/wall/UIVideoListItem.h"

#include "client/core/Core.h"
#include "client/wall/WallArea.h"

#include <QMouseEvent>

namespace parlobox {

UIVideoListItem::UIVideoListItem(const WallContext& context, WallCell& cell, QWidget* parent)
    : UITile(context, cell, parent), m_cell(cell) {
    const Core& core = context.core;
    const auto mayInvite = [&core] { return core.model.self().roomAdmin() == 1 && !isHandheld(core); };
    observe(this, mayInvite, [this, &core](bool invites) {
        if (invites)
            setEmptyState("person-plus", {core.lang, "UIVideoListItem_Invite"});
        else
            setEmptyState("person", {core.lang, "UIVideoListItem_Free"});
    });
    observe(this, cell.showFlag, [this](bool shown) { setButtonsPinned(shown); });
    followTile();
}

UITile::Buttons UIVideoListItem::makeButtons() {
    Buttons buttons = showsSelf() ? ownSwitches() : localToggles();
    if (showsSelf())
        addCameraSwitch(buttons);
    else
        addRemoteMicrophone(buttons);
    return buttons;
}

QStringList UIVideoListItem::signs() const {
    QStringList icons = UITile::signs();
    if (m_context.core.model.room().pollingFlag() == 1 && isHeld(*m_cell.user()))
        icons << "pin-angle-fill";
    return icons;
}

void UIVideoListItem::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_cell.user())
        m_cell.showFlag = !m_cell.showFlag();
}

} // namespace parlobox
