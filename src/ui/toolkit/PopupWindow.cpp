/*
 * Builds a titled pop-up as one column of header, divider, body and button row, and leaves
 * opening, closing and placing to the base class. The constructor lays out the fixed parts; the
 * body and the footer come later through their setters. Dragging is handed to a helper that
 * watches the header alone.
 */
#include "ui/toolkit/PopupWindow.h"

#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/EmbedUtil.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/PopupLayer.h"
#include "ui/toolkit/ResizeManagerUtil.h"

#include <algorithm>

namespace parlobox {

// The layouts take up widgets made before them, so the declaration order in the class has to stay
// as it is.
PopupWindow::PopupWindow(PopupLayer& layer, const Caption& title, Level level)
    : Popup(layer, level),
      m_title((new Label({}, Label::Title))->elided()),
      m_closeBox(new IconButton(EmbedUtil::WIN_HEAD_CLOSE, {layer.lang(), "Public_Close"})),
      m_header(row({{m_title, 1}, m_closeBox}, theme::SPACE_TINY)),
      m_headBox(makePanel(Surface::None, m_header)),
      m_column(column({m_headBox, makeDivider()}, 0)),
      m_drag(new ResizeManagerUtil(*this)) {
    m_header->setContentsMargins(theme::SPACE_LARGE, 0, theme::SPACE, 0);
    m_headBox->setObjectName("headBox");
    m_headBox->setFixedHeight(theme::BAR_HEIGHT);
    m_closeBox->setObjectName("closeBox");
    m_closeBox->sized(UIButton::Small)->withIcon(EmbedUtil::WIN_HEAD_CLOSE, theme::TEXT_MUTED);
    m_closeBox->onClick([this] { dismiss(); });
    setLayout(m_column);
    setTitle(title);
    setDraggable(true);
}

void PopupWindow::setTitle(const Caption& title) {
    m_titleBinding.bind(title, [this](const QString& text) {
        m_title->setText(text);
        setAccessibleName(text);
    });
}

void PopupWindow::setBody(QLayout* body, int margin) {
    body->setContentsMargins(margin, margin, margin, margin);
    // Index 2 lies just after the header and the divider, so the body stays above the button row
    // even if `setButtons` ran first.
    m_column->insertLayout(2, body, 1);
}

void PopupWindow::setButtons(LayoutEntries buttons) {
    for (const LayoutEntry& entry : buttons) {
        if (auto* const* widget = std::get_if<QWidget*>(&entry.item))
            if (auto* button = qobject_cast<UIButton*>(*widget))
                button->scaleTo(layer().metrics());
    }
    QBoxLayout* footer = row(buttons);
    if (std::ranges::none_of(buttons, [](const LayoutEntry& entry) { return entry.stretch > 0; }))
        footer->insertStretch(0);
    footer->setContentsMargins(theme::SPACE_LARGE, theme::SPACE_TINY, theme::SPACE_LARGE, theme::SPACE_LARGE);
    m_column->addLayout(footer);
}

void PopupWindow::addHeaderWidget(QWidget* widget) {
    // The close box is the last item; the new control takes its index, so several controls keep
    // the order of their calls.
    m_header->insertWidget(m_header->count() - 1, widget);
}

void PopupWindow::setDraggable(bool draggable) {
    m_drag->disableResize(draggable ? m_headBox : nullptr);
}

} // namespace parlobox
