/*
 * Shows a spinner beside a replaceable text, which can also be set without showing the box.
 */
#include "ui/toolkit/UILoad.h"

#include "ui/toolkit/Indicators.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"

namespace parlobox {

UILoad::UILoad(PopupLayer& layer) : Popup(layer, Level::Status), m_lbl((new Label)->wrapped()) {
    setLayout(row({new Spinner, m_lbl}, theme::SPACE, theme::SPACE_LARGE));
}

void UILoad::show(const QString& text, bool visible) {
    m_lbl->setText(text);
    // Without a text the label gives up its room.
    m_lbl->setVisible(!text.isEmpty());
    setVisible(visible);
}

QString UILoad::text() const {
    return m_lbl->text();
}

} // namespace parlobox
