/*
 * Builds the buttons and the frame that the room's bars share, and ties a button's lit state to a
 * condition.
 */
#include "ui/room/Controls.h"

#include "ui/toolkit/Layouts.h"

#include <QBoxLayout>
#include <QFrame>

namespace parlobox {

UIButton* barButton(const QString& objectName, const QString& icon, const Caption& caption, UIButton::Kind kind) {
    auto* button = new UIButton(caption, kind);
    button->setObjectName(objectName);
    button->setFocusPolicy(Qt::TabFocus);
    return button->withIcon(icon);
}

void followState(UIButton* button, const std::function<bool()>& isOn) {
    button->setCheckable(true);
    const auto show = [button, isOn] { button->setChecked(isOn()); };
    bindTo(button, show);
    // A checkable button flips itself when clicked, so the real state is put back at once.
    button->onClick(show);
}

void styleAsBar(QFrame& bar, QBoxLayout* content, Qt::Edge edge) {
    setSurface(bar, Surface::Bar);
    // The extra pixel makes room for the divider beside a content of full BAR_HEIGHT.
    bar.setFixedHeight(theme::BAR_HEIGHT + 1);
    content->setContentsMargins(theme::SPACE, 0, theme::SPACE, 0);
    QBoxLayout* rows = column({{content, 1}}, 0);
    rows->insertWidget(edge == Qt::TopEdge ? 0 : 1, makeDivider());
    bar.setLayout(rows);
}

} // namespace parlobox
