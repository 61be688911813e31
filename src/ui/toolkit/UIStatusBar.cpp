/*
 * Lays out logo, title and status in one row of fixed height, with a stretch that pushes the
 * status to the right end.
 */
#include "ui/toolkit/UIStatusBar.h"

#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"

namespace parlobox {

UIStatusBar::UIStatusBar(const Caption& title, const Caption& status, QWidget* parent) : QFrame(parent) {
    setSurface(*this, Surface::Bar);
    setFixedHeight(theme::BAR_HEIGHT);
    setLayout(row({new LogoView(theme::CONTROL_HEIGHT_SMALL), (new Label(title, Label::Title))->elided(), Stretch{},
                   (new Label(status, Label::Muted))->elided()},
                  theme::SPACE));
    layout()->setContentsMargins(theme::SPACE_LARGE, 0, theme::SPACE_LARGE, 0);
}

// The control lands after the status and after those added before it.
void UIStatusBar::addWidget(QWidget* widget) {
    layout()->addWidget(widget);
}

} // namespace parlobox
