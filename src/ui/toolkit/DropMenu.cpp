#include "ui/toolkit/DropMenu.h"

#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Layouts.h"
#include "ui/toolkit/ScrollerUtil.h"

namespace parlobox {

namespace {

constexpr int MAXIMUM_HEIGHT = 400;

} // namespace

DropMenu::DropMenu(PopupLayer& layer)
    : ResizeWindow(layer), m_rows(column({}, 0)), m_scroller(new ScrollerUtil(m_rows)) {
    m_scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroller->setMinimumHeight(theme::CONTROL_HEIGHT);
    setMaximumHeight(MAXIMUM_HEIGHT);
    setLayout(column({m_scroller}, 0, theme::SPACE_TINY));
}

UIButton* DropMenu::addItem(const Caption& caption, std::function<void()> action) {
    auto* item = new UIButton(caption, UIButton::Item);
    addWidget(item);
    return item->onClick([this, action = std::move(action)] {
        hide();
        action();
    });
}

UIButton* DropMenu::addChoice(const Caption& caption, std::function<bool()> isChosen, std::function<void()> action) {
    UIButton* item = addItem(caption, std::move(action));
    item->setCheckable(true);
    const auto showChoice = [item, isChosen = std::move(isChosen)] { item->setChecked(isChosen()); };
    bindTo(item, showChoice);
    // The tick follows the state, not the click, which may have been refused.
    item->onClick(showChoice);
    connect(this, &Popup::opened, item, showChoice);
    return item;
}

void DropMenu::addSeparator() {
    m_rows->addLayout(column({makeDivider()}, 0, theme::SPACE_TINY));
}

void DropMenu::addWidget(QWidget* widget) {
    m_rows->addWidget(widget);
    widget->show(); // At once, so that a menu opened in the same breath has its full size.
    m_scroller->updateGeometry();
}

void DropMenu::clear() {
    clearLayout(*m_rows);
}

bool DropMenu::focusNextPrevChild(bool next) {
    ResizeWindow::focusNextPrevChild(next);
    if (QWidget* current = focusWidget())
        m_scroller->ensureWidgetVisible(current, 0, 0);
    return true;
}

} // namespace parlobox
