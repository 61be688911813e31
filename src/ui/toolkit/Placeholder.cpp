/*
 * Stacks an icon or a spinner, a title, a detail line and a row of buttons in the middle of an
 * area. The three show functions choose the icon and leave the rest to present(), so each call
 * replaces the former state completely, apart from the buttons.
 */
#include "ui/toolkit/Placeholder.h"

#include "ui/toolkit/Icons.h"
#include "ui/toolkit/Indicators.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Layouts.h"

namespace parlobox {

Placeholder::Placeholder(QWidget* parent) : Placeholder({}, {}, {}, parent) {}

Placeholder::Placeholder(const QString& icon, const Caption& title, const Caption& detail, QWidget* parent)
    : QWidget(parent),
      m_icon(new IconView({}, theme::TEXT_MUTED, theme::CONTROL_HEIGHT_SMALL)),
      m_spinner(new Spinner(theme::CONTROL_HEIGHT)),
      m_title((new Label({}, Label::Strong))->wrapped()->centered()),
      m_detail((new Label({}, Label::Muted))->wrapped()->centered()),
      m_buttons(row({Stretch{}, Stretch{}})) {
    m_icon->setOnDisc();
    setLayout(column({Stretch{},
                      {m_icon, Qt::AlignHCenter},
                      {m_spinner, Qt::AlignHCenter},
                      Gap{theme::SPACE_TINY},
                      m_title,
                      m_detail,
                      m_buttons,
                      Stretch{}},
                     theme::SPACE_SMALL, theme::SPACE));
    // Comes after setLayout(), which gives the parts their parent: making a widget visible without
    // one would open it as a window.
    showEmpty(icon, title, detail);
}

void Placeholder::showEmpty(const QString& icon, const Caption& title, const Caption& detail) {
    m_icon->setIcon(icon, theme::TEXT_MUTED);
    present(false, title, detail);
}

void Placeholder::showLoading(const Caption& title, const Caption& detail) {
    present(true, title, detail);
}

void Placeholder::showError(const Caption& title, const Caption& detail) {
    m_icon->setIcon("exclamation-triangle", theme::DANGER_TEXT);
    present(false, title, detail);
}

void Placeholder::addButton(QWidget* button) {
    m_buttons->setContentsMargins(0, theme::SPACE_SMALL, 0, 0);
    // The row starts with two stretches, and each button goes in before the last one. The buttons
    // thus stay centred, in the order they were added.
    m_buttons->insertWidget(m_buttons->count() - 1, button);
}

void Placeholder::present(bool loading, const Caption& title, const Caption& detail) {
    m_icon->setVisible(!loading);
    m_spinner->setVisible(loading);
    m_title->setCaption(title);
    // Bound here and not through the label's setCaption(), because visibility has to follow the
    // text: an empty detail line would still take up a line and its spacing.
    m_detailShown.bind(detail, [this](const QString& text) {
        m_detail->setText(text);
        m_detail->setVisible(!text.isEmpty());
    });
}

} // namespace parlobox
